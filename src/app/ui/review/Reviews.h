#pragma once

#include "model/Review.h"
#include "ui/comment/CommunityListScreen.h"
#include "ui/comment/CommunityPanel.h"

namespace corvane {

class ReviewEmptyWidget : public CommunityPanel
{
    Q_OBJECT
public:
    explicit ReviewEmptyWidget(QWidget *parent = nullptr);
};

class ReviewErrorWidget : public CommunityPanel
{
    Q_OBJECT
public:
    explicit ReviewErrorWidget(QWidget *parent = nullptr);
};

// The reviews of one title or live channel, newest first, over its blurred
// picture. Read once on opening.
class Reviews : public CommunityListScreen
{
    Q_OBJECT

public:
    // `kind` is "channel" for a live channel, "movie" for a title.
    Reviews(qint64 id, const QString &title, const QString &image, const QString &kind,
        QWidget *parent = nullptr);
    // Without values (opened by name): the empty list.
    explicit Reviews(QWidget *parent = nullptr);

    const QList<Review> &reviews() const { return m_reviews; }

protected:
    void fetch(apiRest::Callback done) override;
    std::optional<QList<QWidget *>> takeRows(const QByteArray &body) override;
    int itemCount() const override { return int(m_reviews.size()); }
    void handleOtherKey(int code) override;

private:
    QList<Review> m_reviews;
};

} // namespace corvane
