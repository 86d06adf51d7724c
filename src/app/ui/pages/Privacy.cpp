/*
 * Fetches one HTML page and shows it in a coloured panel along the right edge, over a backdrop
 * image. The constructor builds the widgets, puts a loading line in the view and then starts the
 * request, whose answer replaces that line with the page or an error paragraph. Remote keys arrive
 * here rather than at the view, because only this widget takes focus. Scrolling works on a target
 * offset kept here, towards which the view is animated.
 */
#include "Privacy.h"

#include "WebPages.h"
#include "core/RemoteKeys.h"
#include "platform/HttpClient.h"
#include "platform/MyHttpOverrides.h"
#include "toolkit/Curves.h"
#include "toolkit/HtmlView.h"
#include "toolkit/ImageLoader.h"
#include "ui/auth/AccountAssets.h"
#include "ui/auth/AccountBackdrop.h"
#include "ui/auth/AccountStyle.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

const QString loading = QStringLiteral("Loading ...");

// The result is a null pixmap when the logo image is missing, which leaves the label blank.
QPixmap whiteLogo(qreal devicePixelRatio)
{
    const QImage logo = AccountAssets::image(AccountAssets::logo);
    if (logo.isNull())
        return {};
    // The logo is scaled in device pixels and tagged with the ratio below, so it is laid out 40
    // units high but drawn sharply: at ratio 2 it has 80 pixel rows.
    const QImage shape = logo.scaledToHeight(int(40 * devicePixelRatio), Qt::SmoothTransformation);
    // White keeps the logo's alpha only. Filling the logo itself with
    // CompositionMode_SourceIn darkened its soft edges into a black fringe.
    QImage white(shape.size(), QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    QPainter painter(&white);
    // DestinationIn keeps the white already there and multiplies it by the alpha of what is drawn,
    // so the logo's own colours never reach the result.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, shape);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(white);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

Privacy::Privacy(QWidget *parent)
    : Privacy(WebPages::privacyAddress(), parent)
{ }

// The backdrop is created before the panel, and later siblings stack on top, so the panel covers
// its part of the picture.
Privacy::Privacy(const QString &address, QWidget *parent)
    : QWidget(parent)
    , m_address(address)
    , m_text(loading)
    , m_backdrop(new AccountBackdrop(5, 0.1, this))
    , m_panel(new QWidget(this))
    , m_view(new HtmlView)
{
    setFocusPolicy(Qt::StrongFocus);
    m_backdrop->setImage(AccountAssets::background());
    m_panel->setObjectName(QStringLiteral("privacyPanel"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, AccountStyle::panel());
    m_panel->setPalette(palette);
    auto *logo = new QLabel;
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(whiteLogo(devicePixelRatioF()));
    m_view->setObjectName(QStringLiteral("privacyText"));
    // If the view could take focus, it would receive the arrow keys itself and m_target would no
    // longer follow the scrolling.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setFrameShape(QFrame::NoFrame);
    // The keys scroll the page; a scroll bar would only clutter the panel.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the style sheet both have to be see-through for the panel's colour to show
    // behind the text.
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setStyleSheet(QStringLiteral("background: transparent;"));
    m_view->setStyleOverride(QStringLiteral("* { color: white; font-size: medium; }"));
    // Pictures of the policy come through the program's picture loader
    // (capped and cached); nothing else the page names is fetched.
    m_view->setPictureLoader(ImageLoader::shared());
    m_view->setHtmlText(m_text);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(5, 50, 5, 20);
    column->setSpacing(20);
    column->addWidget(logo);
    // The view was created without a parent; adding it to the panel's layout makes the panel its
    // owner. The stretch of 1 gives it the height the logo leaves.
    column->addWidget(m_view, 1);
    redraw();
    // The request comes last because its callback writes to m_view.
    getData();
    // Focus is requested from the event loop, after construction has finished and the caller has
    // had a chance to show the page.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void Privacy::getData()
{
    HttpClient *client = MyHttpOverrides::current().createHttpClient(this);
    client->get(QUrl(m_address), this, [this, client](std::optional<HttpResponse> response) {
        // The client is still running this callback, so it is released later from the event loop
        // instead of being deleted here.
        client->deleteLater();
        // Only a page the server delivered counts; anything else says so
        // instead of loading for ever.
        if (response && response->statusCode >= 200 && response->statusCode < 300) {
            m_text = response->body;
        } else {
            qInfo().noquote() << "Privacy page not loaded:"
                              << (response ? QString::number(response->statusCode)
                                           : QStringLiteral("no answer"));
            m_text = QStringLiteral("<p>The privacy policy could not be loaded. Please check your internet "
                                    "connexion and try again later.</p>");
        }
        // The text is set once per answer: the keys only scroll it.
        m_view->setHtmlText(m_text, QUrl(m_address));
        redraw();
    });
}

void Privacy::redraw()
{
    update();
}

void Privacy::keyPressEvent(QKeyEvent *event)
{
    // Code 0 marks a key that is not handled here; it goes to the base class so that parent
    // widgets can still react to it.
    const int code = RemoteKeys::remoteKeyCode(event);
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qInfo().noquote() << "Focus Node 0" << code;
    // The end is checked against the real offset, but the step is added to the target. The offset
    // lags during the 200 ms animation, so two quick presses from 0 aim at 200 rather than at a
    // point just past the first position.
    if (code == RemoteKeys::KeyCodeDown) {
        if (m_view->scrollOffset() < m_view->maxScrollOffset()) {
            m_target += scrollStep;
            m_view->scrollToOffset(m_target, 200, Curves::easeInOutQuart());
        }
    } else if (code == RemoteKeys::KeyCodeUp) {
        // The target changes in whole steps of 100 starting from 0, so this check is enough to
        // keep it from going negative.
        if (m_target > 0) {
            m_target -= scrollStep;
            m_view->scrollToOffset(m_target, 200, Curves::easeInOutQuart());
        }
    } else if (code == RemoteKeys::KeyCodeLeft || code == RemoteKeys::KeyCodeRight) {
        qInfo().noquote() << "play sound";
    }
    redraw();
}

void Privacy::resizeEvent(QResizeEvent *)
{
    m_backdrop->setGeometry(rect());
    const int panelWidth = int(width() / AccountStyle::panelDivisor);
    // The left edge is derived from the rounded-down width, so the panel still meets the right
    // border exactly.
    m_panel->setGeometry(width() - panelWidth, 0, panelWidth, height());
}

} // namespace corvane
