/*
 * Shows a text whole or cut, with a link that toggles between the two. Each setter stores its
 * value and calls refresh(), which rebuilds the label's HTML from the stored text, limit and
 * state.
 */
#include "toolkit/ExpandableText.h"

#include "toolkit/ServerText.h"

namespace corvane {

ExpandableText::ExpandableText(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The link's target is only a marker, so activating it must reach linkActivated and not open a
    // URL.
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, [this]() { setExpanded(!m_expanded); });
}

QString ExpandableText::cut(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    int end = std::max(0, limit);
    // With a limit of 100 and a high surrogate at index 99, the cut keeps 99 units, leaving the
    // pair out whole.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString ExpandableText::shownText(const QString &text, bool expanded, int limit)
{
    if (expanded || text.size() <= limit)
        return text;
    return cut(text, limit) + QStringLiteral("...");
}

QString ExpandableText::linkText(const QString &text, bool expanded, int limit)
{
    if (text.size() <= limit)
        return QString();
    return expanded ? QStringLiteral(" Less") : QStringLiteral(" More");
}

void ExpandableText::setFullText(const QString &text)
{
    m_text = ServerText::prepared(text, ServerText::Lines::Many);
    refresh();
}

void ExpandableText::setLimit(int units)
{
    m_limit = units;
    refresh();
}

void ExpandableText::setExpanded(bool expanded)
{
    // Stops here when nothing changes, so expandedChanged reports real flips only.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    refresh();
    emit expandedChanged(m_expanded);
}

void ExpandableText::setLinkColor(const QColor &color)
{
    m_linkColor = color;
    refresh();
}

bool ExpandableText::hasLink() const
{
    return !linkText(m_text, m_expanded, m_limit).isEmpty();
}

void ExpandableText::refresh()
{
    // Escaping comes before the tags are added; the other way round, the breaks and the link would
    // show as literal text. Cutting comes earlier still, so the limit counts units of the text and
    // cannot split an entity.
    QString html = shownText(m_text, m_expanded, m_limit).toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    const QString link = linkText(m_text, m_expanded, m_limit);
    if (!link.isEmpty()) {
        // A break is allowed before the link: after a word longer than a line
        // the link would otherwise run past the label's edge with it, out of
        // a pointer's reach. Its own space stays unbreakable.
        html += QChar(0x200B);
        html += QStringLiteral(
            "<a href=\"toggle\" style=\"color:%1; font-weight:700; text-decoration:none;\">%2</a>")
                    .arg(m_linkColor.name(),
                        link.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    }
    setText(html);
}

} // namespace corvane
