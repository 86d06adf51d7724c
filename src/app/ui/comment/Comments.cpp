/*
 * Lists the comments of a title or channel and moves a cursor between that list and the button
 * that adds one. The base class drives the loading: it calls fetch, gives the body of a good
 * answer to takeRows and then redraws. m_column says where the cursor is, 0 for the list and -1
 * for the button; the row highlight, the button's border and the effect of select all follow from
 * it.
 */
#include "Comments.h"

#include "CommentAdd.h"
#include "CommentWidget.h"
#include "CommunityPanel.h"
#include "core/RemoteKeys.h"
#include "platform/PreferenceStore.h"
#include "toolkit/IconFont.h"
#include "ui/auth/AccountNavigation.h"
#include "ui/auth/AccountStyle.h"
#include "ui/auth/Login.h"
#include "ui/auth/UserSession.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace corvane {

namespace {

// The deep purple "Add Comment" pill; its border is white under the cursor.
class AddCommentButton : public QWidget
{
public:
    AddCommentButton(std::function<bool()> highlighted, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_highlighted(std::move(highlighted))
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("addComment"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(150, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_highlighted() ? QColor(Qt::white) : AccountStyle::deepPurple(), 1));
        painter.setBrush(AccountStyle::deepPurple());
        // The half pixel inset keeps the 1 px border inside the widget, and a radius of 20 is half
        // the 40 px height, so the ends are full half circles.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        IconFont::paint(painter, QRectF(14, 10, 20, 20), QStringLiteral("add"), Qt::white);
        painter.setPen(Qt::white);
        painter.setFont(AccountStyle::font(13, QFont::Bold));
        painter.drawText(rect().adjusted(38, 0, -10, 0), Qt::AlignVCenter, QStringLiteral("Add Comment"));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the pill does not count as a tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<bool()> m_highlighted;
    std::function<void()> m_onTap;
};

} // namespace

Comments::Comments(qint64 id, bool commentsEnabled, const QString &title, const QString &image,
    const QString &kind, QWidget *parent)
    : CommunityListScreen(
        Setup { id, title, QStringLiteral("Comments List"), image, kind, QStringLiteral("fa:comments"),
            QStringLiteral(" Comments"), 0.34, true },
        [](QWidget *p) { return new CommentEmptyWidget(p); },
        [](QWidget *p) { return new CommentErrorWidget(p); }, parent)
    , m_enabled(commentsEnabled)
{
    if (m_enabled) {
        // The button asks for the column each time it paints, so a cursor move needs no more than
        // a repaint to change the border.
        m_addButton = new AddCommentButton([this] { return m_column == -1; },
            [this] {
                // The column has to change first, because goToComment returns at once unless it is
                // -1.
                m_column = -1;
                redraw();
                goToComment();
            },
            this);
    }
}

// hasValues is false here, so getList goes straight to the empty panel and fetch is not called.
Comments::Comments(QWidget *parent)
    : CommunityListScreen(
        Setup { 0, QString(), QStringLiteral("Comments List"), QString(), QString(),
            QStringLiteral("fa:comments"), QStringLiteral(" Comments"), 0.34, false },
        [](QWidget *p) { return new CommentEmptyWidget(p); },
        [](QWidget *p) { return new CommentErrorWidget(p); }, parent)
    , m_enabled(false)
{ }

void Comments::fetch(apiRest::Callback done)
{
    // Emptied before the request so that itemCount, and with it the header, reads 0 until the
    // answer is in.
    m_comments.clear();
    redraw();
    if (isChannel())
        apiRest::getCommentsByChannel(setup().id, this, std::move(done));
    else
        apiRest::getCommentsByPoster(setup().id, this, std::move(done));
}

std::optional<QList<QWidget *>> Comments::takeRows(const QByteArray &body)
{
    std::optional<QList<Comment>> comments
        = newestFirst<Comment>(body, "A comment could not be read and is left out");
    if (!comments)
        return std::nullopt;
    m_comments = std::move(*comments);
    // The cursor row survives a reload and is pulled back only when the new list is too short: row
    // 4 with 3 comments becomes 2, and an empty list gives 0.
    m_row = std::min(m_row, std::max(0, int(m_comments.size()) - 1));
    QList<QWidget *> rows;
    // Rows are made without a parent; the panel takes them over in showRows.
    for (int i = 0; i < m_comments.size(); ++i)
        rows.append(new CommentWidget(i == m_row && m_column == 0, m_comments.at(i)));
    return rows;
}

void Comments::handleOtherKey(int code)
{
    // Up and down do not get here while the cursor is on the list, as the base class handles them.
    // Select on a row does nothing.
    if (m_column == 0) {
        if (code == RemoteKeys::KeyCodeLeft && m_enabled)
            m_column = -1;
        else if (code != RemoteKeys::KeyCodeSelect)
            qInfo().noquote() << "play sound";
        return;
    }
    // On the button, up and down do arrive here and leave the cursor where it is.
    if (code == RemoteKeys::KeyCodeRight)
        m_column = 0;
    else if (code == RemoteKeys::KeyCodeSelect)
        goToComment();
    else
        qInfo().noquote() << "play sound";
}

void Comments::goToComment()
{
    if (m_column != -1)
        return;
    if (UserSession::isSignedIn(PreferenceStore()))
        AccountNavigation::push(this, new CommentAdd(setup().kind, setup().id, setup().image));
    else
        AccountNavigation::push(this, new Login);
}

void Comments::redraw()
{
    CommunityListScreen::redraw();
    if (m_addButton)
        m_addButton->update();
}

void Comments::resizeEvent(QResizeEvent *event)
{
    CommunityListScreen::resizeEvent(event);
    if (m_addButton) {
        // Puts the button 20 px left of the panel, which fills the right third, and 20 px above
        // the bottom: in a 1200 by 700 window it lands at 630, 640. The left area ends at 666
        // there and overlaps it, hence the raise.
        m_addButton->move(
            width() - width() / 3 - 20 - m_addButton->width(), height() - 20 - m_addButton->height());
        m_addButton->raise();
    }
}

} // namespace corvane
