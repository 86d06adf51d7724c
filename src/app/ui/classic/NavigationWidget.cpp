/*
 * Paints the menu bar and turns pointer taps on it into page changes. Painting and hit testing
 * both take their geometry from pillRect, so a tap lands on the pill the user sees. The highlight
 * depends on a cursor pair that setCursor stores, whether the call comes from outside or from a
 * tap. A tap needs press and release on the same pill, then goes through a delay to the static
 * open, which works on the screen it is handed.
 */
#include "ui/classic/NavigationWidget.h"

#include "core/Assets.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicStyle.h"
#include "widget/TapDelay.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

namespace {

const char *const labels[] = { "Search", "Home", "Movie", "Shows" };
// Pixels from the bar's top-left corner. The logo is laid out 150 wide inside the 170 reserved by
// logoBox, so the pills keep their place whatever picture loads.
constexpr int rowTop = 20;
constexpr int rowHeight = 50;
constexpr int side = 50;
constexpr int logoBox = 170;

// Measuring in pillRect and drawing in paintEvent both use this font. If they differed, the text
// would no longer fit its pill.
QFont pillFont(int index)
{
    return classicFont(index == 1 ? 14 : 15, 500);
}

} // namespace

NavigationWidget::NavigationWidget(
    int posY, int posX, int pageIndex, std::optional<bool> login, const QColor &accent, QWidget *parent)
    : QWidget(parent)
    , m_posY(posY)
    , m_posX(posX)
    , m_pageIndex(pageIndex)
    , m_login(login)
    , m_accent(accent)
    , m_logo(new NetworkImageView(this))
{
    m_logo->setFit(NetworkImageView::Fit::Contain);
    m_logo->setImageAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_logo->setPlaceholder(ImageStandIn::spinner());
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    readLogo();
}

void NavigationWidget::readLogo()
{
    // Loaded before Assets::path is asked for the bundled picture below. A stored logo that is
    // absent, empty or does not begin with "http" falls back to that picture.
    Assets::load();
    const QString logo = PreferenceStore().getString(SessionKeys::apiLogo).value_or(QString());
    if (logo.startsWith(QLatin1String("http")))
        m_logo->setUrl(QUrl(logo));
    else
        m_logo->setImage(QImage(Assets::path(QStringLiteral("assets/images/logo.png"))));
}

void NavigationWidget::refresh()
{
    m_login = PreferenceStore().getBool(SessionKeys::loggedUser).value_or(false);
    readLogo();
    update();
}

void NavigationWidget::setCursor(int posY, int posX)
{
    m_posY = posY;
    m_posX = posX;
    update();
}

bool NavigationWidget::isPillFocused(int index) const
{
    // Row -2 is the menu bar, and within it the column is the pill's index.
    return m_posY == -2 && m_posX == index;
}

QRect NavigationWidget::pillRect(int index) const
{
    // Walks the pills from the left, as each one's place depends on the text widths before it. The
    // first starts at 50 + 170 + 50 + 7 = 277, and neighbours stand 14 apart, 7 from each side.
    // The top is 20 + 1 + 5 = 26.
    int x = side + logoBox + 50;
    for (int i = 0; i <= index; ++i) {
        const int text = QFontMetrics(pillFont(i)).horizontalAdvance(QString::fromLatin1(labels[i]));
        // The extra 25 holds the search icon, 20 wide with a gap of 5. paintEvent shifts the text
        // by the same amount.
        const int width = 15 + (i == 0 ? 25 : 0) + text + 15;
        x += 7;
        if (i == index)
            return QRect(x, rowTop + 1 + (rowHeight - 40) / 2, width, 38);
        x += width + 7;
    }
    return {};
}

int NavigationWidget::pillAt(const QPoint &point) const
{
    for (int i = 0; i < 4; ++i) {
        if (pillRect(i).contains(point))
            return i;
    }
    return -1;
}

void NavigationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 222));
    shade.setColorAt(0.5, QColor(0, 0, 0, 138));
    shade.setColorAt(1, Qt::transparent);
    painter.fillRect(rect(), shade);
    for (int i = 0; i < 4; ++i) {
        const bool focused = isPillFocused(i);
        const bool current = m_pageIndex == i;
        QColor fill = Qt::transparent;
        QColor ink(255, 255, 255, 153);
        // The combined case must come first, or a focused current page would get the weaker fill
        // of one of the other two.
        if (focused && current) {
            fill = Qt::white;
            ink = Qt::black;
        } else if (focused) {
            fill = QColor(255, 255, 255, 61);
            ink = Qt::white;
        } else if (current) {
            fill = QColor(255, 255, 255, 179);
            ink = Qt::black;
        }
        const QRect pill = pillRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // A radius of 19 is half the pill's height of 38, which makes the ends full half circles.
        painter.drawRoundedRect(pill, 19, 19);
        QRect text = pill.adjusted(15, 0, -15, 0);
        if (i == 0) {
            IconFont::paint(painter, QRectF(text.left(), pill.center().y() - 10, 20, 20),
                QStringLiteral("search"), ink, 20);
            text.setLeft(text.left() + 25);
        }
        painter.setPen(ink);
        painter.setFont(pillFont(i));
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(labels[i]));
    }
}

void NavigationWidget::resizeEvent(QResizeEvent *)
{
    m_logo->setGeometry(side, rowTop, 150, rowHeight);
}

void NavigationWidget::mousePressEvent(QMouseEvent *event)
{
    // A press between the pills is ignored so that it can travel on to the parent widget.
    m_pressed = pillAt(event->position().toPoint());
    if (m_pressed < 0)
        event->ignore();
}

void NavigationWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const int pill = pillAt(event->position().toPoint());
    // The exchange clears the remembered press as it compares, so one press gives at most one tap.
    if (pill < 0 || pill != std::exchange(m_pressed, -1))
        return;
    // A second tap while the first is still waiting is dropped, which keeps one page from being
    // opened twice.
    if (TapDelay::isPending(this))
        return;
    // The bar's own highlight; the screen's cursor stays.
    setCursor(-2, pill);
    TapDelay::schedule(this, TapDelay::menuPill,
        [pill, page = m_pageIndex, accent = m_accent](QWidget *screen) { open(screen, pill, page, accent); });
}

void NavigationWidget::open(QWidget *from, int index, int pageIndex, const QColor &accent)
{
    const auto &builders = ClassicRoutes::builders();
    // Handled before the test for the current page, so search opens whatever pageIndex is. An
    // unset builder opens nothing, here and below.
    if (index == SearchPage) {
        if (builders.search)
            ClassicRoutes::push(from, builders.search(accent));
        return;
    }
    if (index == pageIndex)
        return;
    const auto &build = index == HomePage ? builders.home
        : index == MoviesPage             ? builders.movies
                                          : builders.series;
    if (build)
        ClassicRoutes::replaceWith(from, build(accent));
}

} // namespace corvane::classic
