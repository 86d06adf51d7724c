/*
 * Joins catalogue fields into single lines of text and makes the labels that show them. The poster
 * texts skip a missing year and missing or empty classification and duration, so no separator is
 * left dangling between them, while the channel text keeps its spaces whatever is present.
 */
#include "widget/SummaryText.h"

#include "toolkit/NumberFormat.h"
#include "widget/ClassicStyle.h"

namespace corvane::classic {

namespace {
const QString bullet = QStringLiteral(" \u2022 ");
} // namespace

QString SummaryText::rating(double value)
{
    return NumberFormat::rating(value);
}

QString SummaryText::genreText(const Poster &poster)
{
    QString text;
    // The bullet comes first so that the text can continue another one: Drama and Crime give " •
    // Drama • Crime". A genre without a title still adds its bullet.
    for (const Genre &genre : poster.genres)
        text += bullet + genre.title.value_or(QString());
    return text;
}

QString SummaryText::posterFacts(const Poster &poster)
{
    QStringList parts;
    if (poster.year)
        parts << QString::number(*poster.year);
    if (poster.classification && !poster.classification->isEmpty())
        parts << *poster.classification;
    if (poster.duration && !poster.duration->isEmpty())
        parts << *poster.duration;
    const QString genres = poster.getGenresList();
    if (!genres.isEmpty())
        parts << genres;
    // With a year of 2019, no classification and a duration of "1h", this begins "2019 • 1h".
    return parts.join(bullet);
}

QString SummaryText::compactFacts(const Poster &poster)
{
    QStringList parts;
    if (poster.year)
        parts << QString::number(*poster.year);
    if (poster.classification && !poster.classification->isEmpty())
        parts << *poster.classification;
    if (poster.duration && !poster.duration->isEmpty())
        parts << *poster.duration;
    // The genre text brings its own leading space, so 2019 and Drama give "2019", two spaces, then
    // "• Drama".
    return parts.join(bullet) + QLatin1Char(' ') + genreText(poster);
}

QString SummaryText::channelFacts(const Channel &channel)
{
    return QLatin1Char(' ') + channel.classification.value_or(QString()) + QStringLiteral("  ")
        + channel.getCategoriesList();
}

QLabel *SummaryText::label(const QString &text, qreal size, int weight, QWidget *parent, const QColor &color,
    ServerText::Lines lines)
{
    auto *label = new ServerLabel(text, parent, lines);
    label->setFont(classicFont(size, weight));
    // Works on a copy, as palette() returns a constant reference. The local name hides the colour
    // namespace in the lines below.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Lets a tap on the text reach the widget beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace corvane::classic
