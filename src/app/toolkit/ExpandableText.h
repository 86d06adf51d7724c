#pragma once

#include <QColor>
#include <QLabel>

namespace corvane {

// A text cut at a number of UTF-16 units with "..." and followed by a " More"
// link, which flips to the whole text and " Less". A text within the limit
// shows whole without a link. The cut never splits a surrogate pair.
class ExpandableText : public QLabel
{
    Q_OBJECT

public:
    static constexpr int defaultLimit = 100;

    explicit ExpandableText(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_text; }
    void setLimit(int units);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void setLinkColor(const QColor &color);
    bool hasLink() const;

    // The shown text without the link: whole, or cut with "...".
    static QString shownText(const QString &text, bool expanded, int limit = defaultLimit);
    // The first `limit` units, one fewer when the last would be half a surrogate pair.
    static QString cut(const QString &text, int limit = defaultLimit);
    // " More", " Less" or nothing.
    static QString linkText(const QString &text, bool expanded, int limit = defaultLimit);

signals:
    void expandedChanged(bool expanded);

private:
    void refresh();

    QString m_text;
    int m_limit = defaultLimit;
    bool m_expanded = false;
    QColor m_linkColor = QColor(0xFFFFEB3B); // yellow
};

} // namespace corvane
