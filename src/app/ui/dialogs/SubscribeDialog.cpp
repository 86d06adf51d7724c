/*
 * Builds a bottom sheet with two columns, the premium features on the left and a QR picture with
 * the page address on the right, and dims the space above it. Everything is laid out once in the
 * constructor; afterwards only visibility changes. The QR picture is requested when the sheet is
 * first shown, so one that stays hidden requests nothing. The top edge of the sheet is the shared
 * boundary: painting dims above it, and only a left click released above it calls the close
 * callback.
 */
#include "SubscribeDialog.h"

#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "ui/auth/AccountStyle.h"
#include "ui/pages/WebPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace {

QWidget *featureLine(const QString &icon, const QString &text, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *symbol = new QLabel(line);
    // Rendered for the screen's pixel ratio, so the icon stays sharp on scaled displays.
    symbol->setPixmap(IconFont::pixmap(icon, 18, AccountStyle::dimWhite(), line->devicePixelRatioF()));
    row->addWidget(symbol);
    // The stretch of 1 gives the text all the remaining width and leaves the icon at its own size.
    row->addWidget(AccountStyle::label(text, 14, QFont::Normal, AccountStyle::dimWhite(), line), 1);
    return line;
}

// Taps on the panel stop here instead of reaching the dimmed area.
class BottomPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

// The QR view starts without a parent; adding it to the square's layout further down gives it one,
// and with it an owner.
SubscribeDialog::SubscribeDialog(Close close, bool visible, QWidget *parent)
    : QWidget(parent)
    , m_close(std::move(close))
    , m_visible(visible)
    , m_pageAddress(WebPages::subscriptionAddress())
    , m_bottom(new BottomPanel(this))
    , m_qr(new NetworkImageView)
{
    m_bottom->setObjectName(QStringLiteral("subscribePanel"));
    // A plain QWidget paints no background of its own accord. With auto fill it uses the palette's
    // Window colour, which is set next; the divider and the QR square work the same way.
    m_bottom->setAutoFillBackground(true);
    QPalette palette = m_bottom->palette();
    palette.setColor(QPalette::Window, QColor(0x1D, 0x26, 0x2A));
    m_bottom->setPalette(palette);

    auto *left = new QVBoxLayout;
    left->setSpacing(10);
    left->addWidget(AccountStyle::label(
        QStringLiteral("Be premium be free"), 25, QFont::Black, AccountStyle::dimWhite(), m_bottom));
    auto *pitch
        = AccountStyle::label(QStringLiteral("Subscribe now. and enjoy an ad-free experiance ,and focus "
                                             "on the essential content"),
            15, QFont::Normal, Qt::white, m_bottom);
    pitch->setWordWrap(true);
    left->addWidget(pitch);
    left->addWidget(
        featureLine(QStringLiteral("play_arrow"), QStringLiteral("Watch premium content"), m_bottom));
    left->addWidget(
        featureLine(QStringLiteral("file_download"), QStringLiteral("Download premium content"), m_bottom));
    left->addWidget(featureLine(
        QStringLiteral("directions_off"), QStringLiteral("Turn off all ads in all platforms"), m_bottom));
    // Takes up the spare height, so the lines stay together at the top of the column.
    left->addStretch(1);

    auto *divider = new QWidget(m_bottom);
    divider->setFixedSize(2, 200);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, AccountStyle::dimWhite());
    divider->setPalette(dividerPalette);

    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    right->addWidget(AccountStyle::label(
        QStringLiteral("Subscribe now !"), 25, QFont::Black, AccountStyle::dimWhite(), m_bottom));
    auto *square = new QWidget(m_bottom);
    square->setObjectName(QStringLiteral("qrSquare"));
    // The square is 110 wide with margins of 5, which leaves exactly the 100 of the picture and a
    // white rim around the code.
    square->setFixedSize(110, 110);
    square->setAutoFillBackground(true);
    QPalette squarePalette = square->palette();
    squarePalette.setColor(QPalette::Window, Qt::white);
    square->setPalette(squarePalette);
    auto *squareLayout = new QVBoxLayout(square);
    squareLayout->setContentsMargins(5, 5, 5, 5);
    m_qr->setObjectName(QStringLiteral("qrImage"));
    m_qr->setFixedSize(100, 100);
    m_qr->setFit(NetworkImageView::Fit::Contain);
    m_qr->setPlaceholder(ImageStandIn::none());
    m_qr->setErrorView(ImageStandIn::none());
    squareLayout->addWidget(m_qr);
    right->addWidget(square);
    // The address is written into the text once, from the value read at construction; showing the
    // panel again does not refresh it.
    auto *where = AccountStyle::label(QStringLiteral("Scan the QR Code or go to : \n") + m_pageAddress
            + QStringLiteral(" \nand complete your subscription then restart the tv app !"),
        13, QFont::Normal, Qt::white, m_bottom);
    where->setObjectName(QStringLiteral("subscribeText"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::NoTextInteraction);
    right->addWidget(where);
    right->addStretch(1);

    auto *row = new QHBoxLayout(m_bottom);
    row->setContentsMargins(50, 20, 50, 20);
    row->setSpacing(0);
    // Equal stretch on both columns shares out the width left by the margins, divider and spacing.
    // In a 1280 wide window that is 1280 - 100 - 2 - 10 = 1168, so about 584 each.
    row->addLayout(left, 1);
    row->addWidget(divider);
    row->addSpacing(10);
    row->addLayout(right, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Pushes the sheet to the bottom edge at its own height. Painting and clicks read its y()
    // afterwards, so both follow whatever the layout decides.
    column->addStretch(1);
    column->addWidget(m_bottom);
    // Comes last because showing may already start the QR request, which needs the view set up. It
    // also hides the widget explicitly when false, so it does not appear with its parent.
    setVisibleFlag(visible);
}

QUrl SubscribeDialog::qrAddress() const
{
    return WebPages::subscriptionQrAddress();
}

void SubscribeDialog::setVisibleFlag(bool visible)
{
    m_visible = visible;
    // Fetched the first time the panel shows; the image view's cache serves it afterwards.
    if (visible && m_qr->url().isEmpty())
        m_qr->setUrl(qrAddress());
    setVisible(visible);
    // Brings the sheet above siblings that were created or raised since it was last shown.
    if (visible)
        raise();
}

void SubscribeDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Stops at the sheet's top edge: in a 720 high window with a 300 high sheet, rows 0 to 419 are
    // dimmed. The sheet fills its own background.
    painter.fillRect(QRect(0, 0, width(), m_bottom->y()), QColor(0, 0, 0, 115));
}

void SubscribeDialog::mousePressEvent(QMouseEvent *event)
{
    // The holder below never sees a tap while the panel shows.
    event->accept();
}

void SubscribeDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Nothing is hidden here. The holder's callback has to call setVisibleFlag(false); an empty
    // callback leaves the panel open.
    if (event->button() == Qt::LeftButton && event->position().y() < m_bottom->y() && m_close)
        m_close();
}

} // namespace corvane
