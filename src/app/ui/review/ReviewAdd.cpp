/*
 * Puts a row of stars between two arrows on top of the base form, and sends the chosen rating with
 * the text. Remote keys and taps on the arrows or the send button work through the same cursor:
 * they place it first, then setRating() or addReview() reads it to decide what to do. The rating
 * lives in m_rating, and redraw() copies it and the cursor into the widgets.
 */
#include "ReviewAdd.h"

#include "core/RemoteKeys.h"
#include "toolkit/DelayedAction.h"
#include "toolkit/IconFont.h"
#include "toolkit/StarRatingBar.h"
#include "ui/auth/AccountSendButton.h"
#include "ui/auth/AccountStyle.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane {

namespace {

constexpr int tapDelayMs = 100;

// One of the two arrows beside the stars: white under the cursor, faint otherwise.
class RatingArrow : public QWidget
{
public:
    // `lit` is asked again at each paint, so the arrow keeps no cursor state of its own and needs
    // an update() whenever the cursor moves.
    RatingArrow(const QString &icon, std::function<bool()> lit, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_lit(std::move(lit))
        , m_onTap(std::move(onTap))
    {
        setFixedSize(30, 35);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        IconFont::paint(
            painter, QRectF(0, 2, 30, 30), m_icon, m_lit() ? QColor(Qt::white) : QColor(255, 255, 255, 77));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the arrow before the release does not count as a tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QString m_icon;
    std::function<bool()> m_lit;
    std::function<void()> m_onTap;
};

StarRatingBar::Style largeStars()
{
    StarRatingBar::Style style;
    style.starSize = 35;
    style.spacing = 4;
    style.unfilled = QColor(255, 255, 255, 128);
    return style;
}

} // namespace

ReviewAdd::ReviewAdd(const QString &kind, qint64 id, const QString &image, QWidget *parent)
    : ReviewAdd(kind, id, image, true, parent)
{ }

ReviewAdd::ReviewAdd(QWidget *parent)
    : ReviewAdd(QString(), 0, QString(), false, parent)
{ }

// Both public constructors end here; `hasValues` tells the base form whether it was opened with a
// real title or channel.
ReviewAdd::ReviewAdd(const QString &kind, qint64 id, const QString &image, bool hasValues, QWidget *parent)
    : CommunityForm(Setup { kind, id, image, QStringLiteral("Review this movie"),
                        QStringLiteral("Write your review here"), QStringLiteral("Send Review"),
                        QStringLiteral("Please check your internet connexion and try again  !"), hasValues },
        parent)
    , m_stars(new StarRatingBar(largeStars()))
{
    m_stars->setObjectName(QStringLiteral("ratingStars"));
    m_stars->setInteractive(true);
    m_stars->setRating(m_rating);
    // A tap on a star sets the rating without moving the cursor.
    connect(m_stars, &StarRatingBar::ratingChanged, this, [this](double rating) { m_rating = rating; });
    // The arrow moves the cursor onto itself before it calls setRating(), because setRating()
    // takes the direction from the cursor column.
    m_decrease = new RatingArrow(
        QStringLiteral("chevron_left"), [this] { return m_row == 0 && m_column == 0; },
        [this] {
            m_row = 0;
            m_column = 0;
            setRating();
        },
        nullptr);
    m_increase = new RatingArrow(
        QStringLiteral("chevron_right"), [this] { return m_row == 0 && m_column == 1; },
        [this] {
            m_row = 0;
            m_column = 1;
            setRating();
        },
        nullptr);
    auto *ratingRow = new QHBoxLayout;
    ratingRow->addStretch(1);
    ratingRow->addWidget(m_decrease);
    ratingRow->addWidget(m_stars);
    ratingRow->addWidget(m_increase);
    ratingRow->addStretch(1);
    // The arrows and stars were made without a parent; Qt gives them one when their row joins a
    // layout that belongs to a widget.
    column()->insertLayout(0, ratingRow);

    connect(sendButton(), &AccountSendButton::clicked, this, [this] {
        m_row = 2;
        redraw();
        // The wait lets the highlighted button be seen. addReview() checks the row again
        // afterwards, so moving the cursor off the button within the 100 ms sends nothing.
        DelayedAction::run(this, tapDelayMs, [this] { addReview(); });
    });
}

// Steps by one star within 1 to 5: from 4.0 the increase arrow gives 5.0, and a further step
// leaves it there. On rows 1 and 2 the rating stays as it is.
void ReviewAdd::setRating()
{
    if (m_row == 0 && m_column == 0 && m_rating > 1)
        m_rating -= 1;
    else if (m_row == 0 && m_column == 1 && m_rating < 5)
        m_rating += 1;
    redraw();
}

void ReviewAdd::submitText()
{
    // Takes the keyboard focus from the text box, so that the next Select reaches this form with
    // the cursor on the send row.
    setFocus(Qt::OtherFocusReason);
    m_row = 2;
    redraw();
}

void ReviewAdd::addReview()
{
    // Select calls this on whichever row the cursor is, so this check keeps a press on an arrow or
    // the text box from sending.
    if (m_row != 2)
        return;
    // Text and rating are copied before send() is called, so the request carries the values of
    // this moment even if the form changes later.
    const QString review = text();
    const QString value = ratingText(m_rating);
    send([this, review, value](qint64 user, const QString &token, apiRest::Callback done) {
        const QString id = QString::number(setup().id);
        if (isChannel())
            apiRest::addReviewChannel(token, QString::number(user), id, review, value, this, done);
        else
            apiRest::addReviewPoster(token, QString::number(user), id, review, value, this, done);
    });
}

void ReviewAdd::keyPressEvent(QKeyEvent *event)
{
    const int code = RemoteKeys::remoteKeyCode(event);
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qInfo().noquote() << "Focus Node 0" << code;
    bool moved = true;
    switch (code) {
    case RemoteKeys::KeyCodeUp:
        moved = m_row > 0;
        // The focus is chosen from the row being left, so this must come before m_row changes.
        // Going up from 2 enters the text box; going up from 1 gives the focus back to the form.
        if (m_row == 2)
            textBox()->setFocus(Qt::OtherFocusReason);
        else if (m_row == 1)
            setFocus(Qt::OtherFocusReason);
        if (moved)
            --m_row;
        break;
    case RemoteKeys::KeyCodeDown:
        moved = m_row < 2;
        if (m_row == 0)
            textBox()->setFocus(Qt::OtherFocusReason);
        else if (m_row == 1)
            setFocus(Qt::OtherFocusReason);
        if (moved)
            ++m_row;
        break;
    case RemoteKeys::KeyCodeLeft:
        // The column changes only on the rating row and is kept on the others, so coming back to
        // the stars lands on the arrow last used.
        moved = m_row == 0 && m_column == 1;
        if (moved)
            m_column = 0;
        break;
    case RemoteKeys::KeyCodeRight:
        moved = m_row == 0 && m_column == 0;
        if (moved)
            m_column = 1;
        break;
    case RemoteKeys::KeyCodeSelect:
        // Both calls are made and the row picks the one that acts: row 0 changes the rating, row 2
        // sends, row 1 does neither.
        setRating();
        addReview();
        break;
    default:
        break;
    }
    if (!moved)
        qInfo().noquote() << "play sound";
    redraw();
}

void ReviewAdd::redraw()
{
    CommunityForm::redraw();
    m_stars->setRating(m_rating);
    m_decrease->update();
    m_increase->update();
    sendButton()->setHighlighted(m_row == 2);
}

} // namespace corvane
