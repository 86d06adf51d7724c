#pragma once

#include "CommunityListScreen.h"
#include "core/RouteReturnListener.h"
#include "model/Comment.h"

namespace corvane {

// The comments on one title or live channel, newest first, over its blurred
// picture, with "Add Comment" where the title allows comments: it opens the
// comment form for a signed-in user and the login otherwise, and the list
// reloads when either closes.
class Comments : public CommunityListScreen, public RouteReturnListener
{
    Q_OBJECT

public:
    // `kind` is "channel" for a live channel, "movie" for a title.
    Comments(qint64 id, bool commentsEnabled, const QString &title, const QString &image, const QString &kind,
        QWidget *parent = nullptr);
    // Without values (opened by name): the empty list, no button.
    explicit Comments(QWidget *parent = nullptr);

    const QList<Comment> &comments() const { return m_comments; }
    int cursorColumn() const { return m_column; }
    // Null when comments are disabled.
    QWidget *addButton() const { return m_addButton; }

    void didPopNext() override { getList(); }
    void didReturnToForeground() override { getList(); }

protected:
    void fetch(apiRest::Callback done) override;
    std::optional<QList<QWidget *>> takeRows(const QByteArray &body) override;
    int itemCount() const override { return int(m_comments.size()); }
    void handleOtherKey(int code) override;
    bool cursorOnList() const override { return m_column == 0; }
    void redraw() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void goToComment();

    bool m_enabled;
    int m_column = 0;
    QList<Comment> m_comments;
    QWidget *m_addButton = nullptr;
};

} // namespace corvane
