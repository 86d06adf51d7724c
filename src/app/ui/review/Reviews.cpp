/*
 * Fills the common list screen with reviews. The base class gets the texts and two functions that
 * make the empty and error panels; fetch() then asks for the channel's or the title's reviews, and
 * takeRows() turns the answer into widgets while keeping the records in m_reviews.
 */
#include "Reviews.h"

#include "ReviewWidget.h"

#include <QDebug>

namespace corvane {

namespace {

CommunityListScreen::Setup reviewSetup(
    qint64 id, const QString &title, const QString &image, const QString &kind, bool hasValues)
{
    return { id, title, QStringLiteral("Reviews List"), image, kind, QStringLiteral("star_half"),
        QStringLiteral(" Reviews"), 0.43, hasValues };
}

} // namespace

ReviewEmptyWidget::ReviewEmptyWidget(QWidget *parent)
    : CommunityPanel(
        QStringLiteral("Empty list!!"), QStringLiteral("There are no comments yet, Be the first"), parent)
{ }

ReviewErrorWidget::ReviewErrorWidget(QWidget *parent)
    : CommunityPanel(QStringLiteral("Something wrong !"), communityErrorLine(), parent)
{ }

Reviews::Reviews(qint64 id, const QString &title, const QString &image, const QString &kind, QWidget *parent)
    : CommunityListScreen(
        reviewSetup(id, title, image, kind, true), [](QWidget *p) { return new ReviewEmptyWidget(p); },
        [](QWidget *p) { return new ReviewErrorWidget(p); }, parent)
{ }

Reviews::Reviews(QWidget *parent)
    : CommunityListScreen(
        reviewSetup(0, QString(), QString(), QString(), false),
        [](QWidget *p) { return new ReviewEmptyWidget(p); },
        [](QWidget *p) { return new ReviewErrorWidget(p); }, parent)
{ }

void Reviews::fetch(apiRest::Callback done)
{
    // itemCount() reads this list, so it reports 0 until takeRows() has accepted an answer.
    m_reviews.clear();
    if (isChannel())
        apiRest::getReviewsByChannel(setup().id, this, std::move(done));
    else
        apiRest::getReviewsByPoster(setup().id, this, std::move(done));
}

std::optional<QList<QWidget *>> Reviews::takeRows(const QByteArray &body)
{
    // One review that cannot be read is left out, not the list.
    std::optional<QList<Review>> reviews
        = newestFirst<Review>(body, "A review could not be read and is left out");
    // Without a readable list m_reviews stays empty, and the caller learns of the failure from the
    // missing value.
    if (!reviews)
        return std::nullopt;
    m_reviews = std::move(*reviews);
    // Keeps the cursor inside the new list: row 7 with 3 reviews becomes 2, and an empty list
    // gives 0 rather than -1.
    m_row = std::min(m_row, std::max(0, int(m_reviews.size()) - 1));
    QList<QWidget *> rows;
    for (int i = 0; i < m_reviews.size(); ++i)
        rows.append(new ReviewWidget(i == m_row, m_reviews.at(i)));
    return rows;
}

void Reviews::handleOtherKey(int)
{
    // Left, right and select have nothing to do here.
    qInfo().noquote() << "play sound";
}

} // namespace corvane
