/*
 * Draws the top bar and turns taps on it into navigation. The constructor builds one pill per
 * navigation entry; after that the holder reports its size through placeIn() and its cursor
 * through setCursor(), and redraw() derives each pill's colours from that cursor and the page the
 * bar belongs to. The bar is shown for cursor rows below 0 and slides to its hidden offset from
 * row 0 on. A tapped pill lights up at once, and its screen opens after a short delay.
 */
#include "NavigationWidget.h"

#include "core/Assets.h"
#include "core/Navigator.h"
#include "toolkit/IconFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace corvane::cadrix {

namespace {

// An alpha of 179 out of 255 is 70 per cent white.
const QColor white70(255, 255, 255, 179);

// A plain tappable control.
class TapTarget : public QWidget
{
public:
    std::function<void()> onTap;
    using QWidget::QWidget;

protected:
    // Accepting the press is what brings the release to this widget; an ignored press would go on
    // to the parent, and the release with it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the control cancels the tap.
        if (onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap();
    }
};

class BackArrow : public TapTarget
{
public:
    BackArrow(const QColor &circle, QWidget *parent)
        : TapTarget(parent)
        , m_circle(circle)
    { }
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = qMin(width(), height());
        // The largest centred circle that fits: in a box of 60 by 40 it is 40 wide and starts 10
        // from the left.
        const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_circle);
        painter.drawEllipse(circle);
        IconFont::paint(painter, circle, QStringLiteral("arrow_back"), Qt::white, 24);
    }

private:
    QColor m_circle;
};

class IconButton : public TapTarget
{
public:
    IconButton(const QString &icon, const QString &picture, QWidget *parent)
        : TapTarget(parent)
        , m_icon(icon)
    {
        // A picture that is not given or does not load leaves m_picture null, and paintEvent()
        // draws the icon in its place.
        if (!picture.isEmpty())
            m_picture = QPixmap(Assets::path(picture));
        // Enabled buttons with no action.
        onTap = [] {};
    }
    QSize sizeHint() const override { return QSize(48, 48); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(12, 12, 24, 24);
        if (!m_picture.isNull())
            painter.drawPixmap(box.toRect(), m_picture);
        else
            IconFont::paint(painter, box, m_icon, Qt::white, 24);
    }

private:
    QString m_icon;
    QPixmap m_picture;
};

class Logo : public QLabel
{
public:
    Logo(const QString &asset, int height, QWidget *parent)
        : QLabel(parent)
    {
        const QPixmap pixmap(Assets::path(asset));
        if (!pixmap.isNull())
            setPixmap(pixmap.scaledToHeight(height, Qt::SmoothTransformation));
        setFixedHeight(height);
        // Clicks on the logo go to the bar beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

// The gradient box with the skin's second logo, drawn white.
class LogoBox : public QWidget
{
public:
    LogoBox(const QString &asset, QWidget *parent)
        : QWidget(parent)
    {
        QImage image(Assets::path(asset));
        if (!image.isNull()) {
            // The format has an alpha channel, which SourceIn needs: the white fill takes over the
            // alpha already there, so the logo keeps its outline and soft edges and loses only its
            // colours.
            image = image.scaledToHeight(30, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), Qt::white);
        }
        m_logo = QPixmap::fromImage(image);
        setFixedWidth(80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(26, 95, 169));
        gradient.setColorAt(1, QColor(53, 70, 85));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(rect(), 10, 10);
        if (!m_logo.isNull())
            painter.drawPixmap((width() - m_logo.width()) / 2, (height() - m_logo.height()) / 2, m_logo);
    }

private:
    QPixmap m_logo;
};

} // namespace

// One entry of the bar. Its position is the cursor column that focuses it. The look is written
// from outside by NavigationWidget::redraw(), and whoever changes it must also call update(),
// since the pill does not notice by itself.
class NavigationWidget::Pill : public TapTarget
{
public:
    Pill(int position, const QString &label, qreal fontSize, bool search, qreal radius, QWidget *parent)
        : TapTarget(parent)
        , position(position)
        , label(label)
        , search(search)
        , radius(radius)
    {
        font.setPixelSize(qRound(fontSize));
        font.setWeight(QFont::Medium);
    }
    QSize sizeHint() const override
    {
        if (search)
            return QSize(44, 36);
        // Leaves 16 on each side of the text, so a label 60 wide makes a pill 92 wide.
        return QSize(QFontMetrics(font).horizontalAdvance(label) + 32, 36);
    }

    const int position;
    const QString label;
    const bool search;
    const qreal radius;
    QFont font;
    PillLook look;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (look.background.alpha() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(look.background);
            painter.drawRoundedRect(rect(), radius, radius);
        }
        if (search) {
            IconFont::paint(painter, QRectF(rect()), QStringLiteral("search"), look.foreground, 20);
            return;
        }
        painter.setFont(font);
        painter.setPen(look.foreground);
        painter.drawText(rect(), Qt::AlignCenter, label);
    }
};

// The flags serve as indexes 0 and 1, the current page first and the focus second: pillBox[1][0]
// is the current page's pill without the focus.
NavigationWidget::PillLook NavigationWidget::pageLook(bool current, bool focused) const
{
    const skins::Style &style = m_values.style;
    return { style.pillBox[current][focused], style.pillText[current][focused] };
}

NavigationWidget::PillLook NavigationWidget::searchLook(bool current, bool focused) const
{
    // No holder is the search page itself; as a current page its icon is black.
    if (current)
        return focused ? PillLook { Qt::white, Qt::black } : PillLook { white70, Qt::black };
    return pageLook(false, focused);
}

NavigationWidget::NavigationWidget(
    const CadrixValues &values, int currentPage, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_currentPage(currentPage)
    , m_color(color)
    , m_slide(new QPropertyAnimation(this, "pos", this))
{
    loadCadrixAssets();
    m_slide->setDuration(values.style.motionMs);
    const skins::Style &style = values.style;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(style.barSideInset, style.barTop, style.barSideInset, values.bar.insetBottom);
    layout->setSpacing(0);

    auto *back = new BackArrow(style.backCircle, this);
    back->onTap = [this] { goBack(); };
    m_back = back;
    layout->addWidget(back);
    layout->addWidget(new Logo(values.logo, style.logoHeight, this));
    layout->addSpacing(20);
    bool searchSeen = false;
    // Entries before the first search entry stay on the left; the stretch added ahead of it sends
    // that entry and all later ones to the right. searchSeen keeps a second search entry from
    // adding another stretch or logo box. Without a search entry there is neither.
    for (const skins::NavItem &item : values.navigation) {
        const bool search = item.action == skins::NavItem::Action::Search;
        if (search && !searchSeen) {
            if (values.bar.logoBox) {
                layout->addSpacing(10);
                m_logoBox = new LogoBox(values.bar.logoBoxImage, this);
                layout->addWidget(m_logoBox);
            }
            layout->addStretch(1);
            searchSeen = true;
        }
        auto *pill = new Pill(item.column, item.label, item.fontPx, search, style.pillRadius, this);
        // The callback outlives the loop, so it holds a copy of the entry and not the loop's
        // reference.
        const skins::NavItem entry = item;
        pill->onTap = [this, entry] { tap(entry); };
        m_pills.append(pill);
        layout->addWidget(pill);
    }
    // An empty icon name stands for the account picture; a named icon gets no picture and is
    // painted from the icon font.
    for (const QString &icon : values.bar.rightIcons)
        layout->addWidget(new IconButton(icon, icon.isEmpty() ? values.bar.accountImage : QString(), this));
    setFixedHeight(bandHeight());
    redraw();
}

// Adds the same top and bottom insets that the constructor gives the layout, which leaves exactly
// barHeight for the pills.
int NavigationWidget::bandHeight() const
{
    return m_values.style.barTop + m_values.style.barHeight + m_values.bar.insetBottom;
}

int NavigationWidget::targetTop() const
{
    return m_posY < 0 ? m_values.bar.shownTop : m_values.style.barHiddenOffset;
}

// Compares the target before and after the new cursor is taken, so only crossing between rows -1
// and 0 can start a slide; going from -2 to -1 or along a row just recolours the pills. Before the
// first placeIn() nothing slides, and placeIn() then puts the bar straight at its target.
void NavigationWidget::setCursor(int posY, int posX)
{
    const int oldTop = targetTop();
    m_posY = posY;
    m_posX = posX;
    if (m_placed && targetTop() != oldTop) {
        m_slide->stop();
        // Starting from the present position lets a slide that is reversed midway turn round
        // without a jump.
        m_slide->setStartValue(pos());
        m_slide->setEndValue(QPoint(0, targetTop()));
        m_slide->start();
    }
    redraw();
}

void NavigationWidget::placeIn(const QSize &holderSize)
{
    resize(holderSize.width(), bandHeight());
    // A running slide sets the position itself, so a move made here would be undone at its next
    // step.
    if (m_slide->state() != QAbstractAnimation::Running)
        move(0, targetTop());
    m_placed = true;
    raise();
}

QWidget *NavigationWidget::pillAt(int position) const
{
    for (Pill *pill : m_pills) {
        if (pill->position == position)
            return pill;
    }
    return nullptr;
}

// Gives -1 when the cursor is off the bar, and also when it is on a column that has no pill.
int NavigationWidget::litPosition() const
{
    return m_posY == -2 && pillAt(m_posX) ? m_posX : -1;
}

void NavigationWidget::redraw()
{
    for (Pill *pill : m_pills) {
        // The column alone is not enough, since the same number also occurs as a card's column in
        // the rows below.
        const bool focused = m_posY == -2 && m_posX == pill->position;
        const bool current = m_currentPage == pill->position;
        pill->look = pill->search ? searchLook(current, focused) : pageLook(current, focused);
        pill->update();
    }
}

void NavigationWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The box takes 7 per cent of the window's height in windows wider than 800 and 40 per cent in
    // others, but no more than barHeight: a window of 1280 by 720 gives 50.4, rounded to 50.
    if (m_logoBox) {
        const int windowHeight = window() ? window()->height() : 640;
        const qreal factor = (window() ? window()->width() : 1024) > 800 ? 0.07 : 0.4;
        m_logoBox->setFixedHeight(qMin(m_values.style.barHeight, qRound(factor * windowHeight)));
    }
}

void NavigationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_values.bar.diagonalBackground) {
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, m_values.bar.diagonalEnd);
        painter.fillRect(rect(), gradient);
        return;
    }
    // Black fades from 87 per cent at the top through 54 in the middle to nothing, so the page
    // shows through towards the lower edge.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0, 0, 0, 222));
    gradient.setColorAt(0.5, QColor(0, 0, 0, 138));
    gradient.setColorAt(1, Qt::transparent);
    painter.fillRect(rect(), gradient);
}

// Lights the pill through the bar's own copy of the cursor. The holder's cursor does not change,
// so its next setCursor() replaces what is set here.
void NavigationWidget::tap(const skins::NavItem &item)
{
    m_posY = -2;
    m_posX = item.column;
    redraw();
    const int current = m_currentPage;
    const QColor color = m_color;
    m_values.delay(this, tapDelayMs, [this, item, current, color] {
        // Looked up only after the delay, as the bar may have left its navigator by then.
        Navigator *navigator = Navigator::of(this);
        if (!navigator)
            return;
        const skins::SkinScreens &screens = m_values.screens;
        using Action = skins::NavItem::Action;
        if (item.action == Action::Search) {
            // Search opens on top whatever the page.
            if (screens.search)
                navigator->push(screens.search(color), Route::Transition::None);
            return;
        }
        // The page already shown is not opened again, though its pill still lights up.
        if (current == item.column)
            return;
        // Stays null for an entry whose screen the skin does not provide, and the tap then opens
        // nothing.
        QWidget *screen = nullptr;
        if (item.action == Action::Home && screens.home)
            screen = screens.home(color);
        else if (item.action == Action::Series && screens.series)
            screen = screens.series(color);
        else if (item.action == Action::Movies && screens.movies)
            screen = screens.movies(color);
        else if (item.action == Action::LiveTv && screens.liveTv)
            screen = screens.liveTv();
        if (screen)
            navigator->pushReplacement(screen, Route::Transition::None);
    });
}

// Does what Home::handleBack() does for the key. The launcher is made only when there is a
// navigator to take it.
void NavigationWidget::goBack()
{
    Navigator *navigator = Navigator::of(this);
    QWidget *launcher = navigator && m_values.screens.launcher ? m_values.screens.launcher() : nullptr;
    if (launcher)
        navigator->pushReplacement(launcher, Route::Transition::Default);
}

} // namespace corvane::cadrix
