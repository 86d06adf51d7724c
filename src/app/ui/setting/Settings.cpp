/*
 * Builds the settings screen, holds the selected row and the three subtitle values, and writes
 * each change to the preference store at once. Arrow clicks and the remote's left and right codes
 * both end in a value row's step, whose callback sets the member here, stores it and redraws.
 * Stored values are read at the end of construction and given to the rows through setValue, which
 * does not report back. The link rows open their pages through factories and the navigator. Behind
 * the panel, a blurred picture cached for the current size fades in over black.
 */
#include "Settings.h"

#include "SettingBackgroundWidget.h"
#include "SettingColorWidget.h"
#include "SettingSizeWidget.h"
#include "SettingWidget.h"
#include "SettingsAssets.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/IconFont.h"
#include "toolkit/PanelHeader.h"
#include "ui/pages/Contact.h"
#include "ui/pages/Privacy.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace corvane {

namespace {

constexpr int headerGap = 24;
// A divisor, not a share: the panel gets the screen's width divided by 2.5, so 768 of 1920.
constexpr qreal panelFraction = 2.5;
// The blur is drawn from a small copy: a light blur scaled up smoothly looks
// like a strong one on the full picture and costs a fraction of it.
constexpr int blurCopyWidth = 384;
constexpr int blurRadius = 1;

// One pass of a box blur along rows or columns, on premultiplied pixels.
QImage boxBlur(const QImage &source, int radius, bool horizontal)
{
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    const int w = source.width();
    const int h = source.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            int sum[4] = { 0, 0, 0, 0 };
            int count = 0;
            // The window is cut off at both ends of the line, and count holds what was really
            // summed, so borders are not darkened by missing neighbours. With radius 1, pixel 0
            // averages two pixels and an inner one three.
            for (int k = std::max(0, i - radius); k <= std::min(length - 1, i + radius); ++k) {
                const QRgb p = horizontal ? source.pixel(k, line) : source.pixel(line, k);
                sum[0] += qRed(p);
                sum[1] += qGreen(p);
                sum[2] += qBlue(p);
                sum[3] += qAlpha(p);
                ++count;
            }
            const QRgb blurred = qRgba(sum[0] / count, sum[1] / count, sum[2] / count, sum[3] / count);
            if (horizontal)
                out.setPixel(i, line, blurred);
            else
                out.setPixel(line, i, blurred);
        }
    }
    return out;
}

QPixmap blurredCover(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    // Keeps the shape of the target: 1920 x 1080 gives 384 x 216. The lower limit of 1 keeps a
    // very wide, flat target from giving a copy without rows.
    const QSize small(blurCopyWidth, std::max(1, blurCopyWidth * size.height() / size.width()));
    QImage copy = image.scaled(small, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Scaling by expanding leaves one side too long, and this cuts the middle out. A square
    // picture for 384 x 216 becomes 384 x 384 and loses 84 rows at the top and at the bottom.
    copy = copy.copy((copy.width() - small.width()) / 2, (copy.height() - small.height()) / 2, small.width(),
        small.height());
    // A row pass followed by a column pass equals a square box blur with fewer reads. Two rounds
    // of radius 1 reach 2 pixels each way in the copy, about 10 pixels once it is scaled up to a
    // width of 1920.
    for (int pass = 0; pass < 2; ++pass)
        copy = boxBlur(boxBlur(copy, blurRadius, true), blurRadius, false);
    return QPixmap::fromImage(copy.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A stored value outside its list or bounds is treated as unreadable, so the
// screen never indexes past a list.
std::optional<int> storedValue(const PreferenceStore &store, const QString &key, int minimum, int maximum)
{
    const std::optional<qint64> stored = store.getInt(key);
    if (!stored || *stored < minimum || *stored > maximum)
        return std::nullopt;
    // The value lies between two int bounds here, so narrowing it from 64 bits loses nothing.
    return int(*stored);
}

} // namespace

Settings::Settings(QWidget *parent)
    : Settings(defaultPages(), parent)
{ }

Settings::Settings(Pages pages, QWidget *parent)
    : QWidget(parent)
    , m_pages(std::move(pages))
    , m_backgroundImage(SettingsAssets::image(SettingsAssets::background))
    , m_backgroundFade(new QVariantAnimation(this))
    , m_panel(new QWidget(this))
{
    // The screen itself must be able to take the focus, as the remote's codes are handled in its
    // keyPressEvent and not in the rows.
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setObjectName(QStringLiteral("settingsPanel"));

    auto *header = new PanelHeader(QStringLiteral("settings"), QStringLiteral("Settings"), m_style, m_panel);
    header->titleLabel()->setObjectName(QStringLiteral("settingsTitle"));

    // The value rows start with the members' defaults; readStoredValues replaces these further
    // down.
    m_sizeRow = new SettingSizeWidget(
        m_size, true, [this](int size) { setSize(size); }, m_panel);
    m_colorRow = new SettingColorWidget(
        m_colorIndex, false, textColors(), [this](int index) { setColorIndex(index); }, m_panel);
    m_backgroundRow = new SettingBackgroundWidget(
        m_backgroundIndex, false, backgroundColors(), [this](int index) { setBackgroundIndex(index); },
        m_panel);
    m_privacyRow = new SettingWidget(
        false, QStringLiteral("Privacy Policy"), QStringLiteral("Privacy Policy/Terms and Conditions "),
        IconFont::codePoint(QStringLiteral("lock")),
        [this] {
            // The row is selected before the page is opened, because openPrivacy does nothing
            // while another row is selected.
            m_selectedRow = PrivacyRow;
            redraw();
            openPrivacy();
        },
        m_panel);
    m_contactRow = new SettingWidget(
        false, QStringLiteral("Contact us"), QStringLiteral("support and report bugs"),
        IconFont::codePoint(QStringLiteral("email")),
        [this] {
            m_selectedRow = ContactRow;
            redraw();
            openContact();
        },
        m_panel);
    // With an empty callback this row has no tap action and no hand cursor.
    m_versionRow = new SettingWidget(false, QStringLiteral("Version"), QStringLiteral("2.3"),
        IconFont::codePoint(QStringLiteral("info")), {}, m_panel);
    m_sizeRow->setObjectName(QStringLiteral("sizeRow"));
    m_colorRow->setObjectName(QStringLiteral("colorRow"));
    m_backgroundRow->setObjectName(QStringLiteral("backgroundRow"));
    m_privacyRow->setObjectName(QStringLiteral("privacyRow"));
    m_contactRow->setObjectName(QStringLiteral("contactRow"));
    m_versionRow->setObjectName(QStringLiteral("versionRow"));

    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, m_style.headerTop, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(headerGap);
    // The order on screen has to match the Row enum, since up and down move through the enum's
    // values and redraw matches rows by index.
    for (QWidget *row : std::initializer_list<QWidget *> {
             m_sizeRow, m_colorRow, m_backgroundRow, m_privacyRow, m_contactRow, m_versionRow })
        column->addWidget(row);
    column->addStretch(1);

    m_backgroundFade->setDuration(backgroundFadeMs);
    m_backgroundFade->setStartValue(0.0);
    m_backgroundFade->setEndValue(1.0);
    // Each step of the animation stores the opacity and asks for a repaint; paintEvent applies it
    // to the picture alone.
    connect(m_backgroundFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &opacity) {
        m_backgroundOpacity = opacity.toDouble();
        update();
    });
    m_backgroundFade->start();

    // Has to come after all six rows exist, as it sets values on three of them and redraw touches
    // every one.
    readStoredValues();
    // Focus once the screen is on the stack and shown.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

Settings::~Settings() = default;

Settings::Pages Settings::defaultPages()
{
    return Pages { [] { return new Privacy; }, [] { return new Contact; } };
}

const QList<QColor> &Settings::textColors()
{
    // The preference store keeps an index into this list, so inserting or reordering colours
    // changes the meaning of choices already stored. The background list is built from it and
    // shifts along.
    static const QList<QColor> colors {
        QColor(0x00, 0x00, 0x00), // black
        QColor(0xFF, 0xFF, 0xFF), // white
        QColor(0xF4, 0x43, 0x36), // red
        QColor(0x4C, 0xAF, 0x50), // green
        QColor(0x21, 0x96, 0xF3), // blue
        QColor(0xFF, 0xEB, 0x3B), // yellow
        QColor(0xFF, 0x98, 0x00), // orange
        QColor(0x79, 0x55, 0x48), // brown
        QColor(0x9C, 0x27, 0xB0), // purple
        QColor(0xE9, 0x1E, 0x63), // pink
        QColor(0x00, 0x96, 0x88), // teal
    };
    return colors;
}

const QList<QColor> &Settings::backgroundColors()
{
    static const QList<QColor> colors = [] {
        // The transparent entry moves each text colour up by one: white is 1 as a text colour and
        // 2 as a background.
        QList<QColor> list { QColor(0, 0, 0, 0) };
        list.append(textColors());
        return list;
    }();
    return colors;
}

void Settings::readStoredValues()
{
    const PreferenceStore store;
    // A missing or out-of-range entry leaves the member as it was, here at its default of 33; the
    // two colour indexes stay at 0 in the same way.
    if (const auto size = storedValue(store, QLatin1String(SessionKeys::subtitleSize),
            SettingSizeWidget::minimum, SettingSizeWidget::maximum))
        m_size = *size;
    if (const auto color
        = storedValue(store, QLatin1String(SessionKeys::subtitleColor), 0, int(textColors().size()) - 1))
        m_colorIndex = *color;
    if (const auto background = storedValue(
            store, QLatin1String(SessionKeys::subtitleBackground), 0, int(backgroundColors().size()) - 1))
        m_backgroundIndex = *background;
    m_sizeRow->setValue(m_size);
    m_colorRow->setValue(m_colorIndex);
    m_backgroundRow->setValue(m_backgroundIndex);
    redraw();
}

// Runs as the size row's callback, also for a step that a bound held back; the same number is then
// simply stored again.
void Settings::setSize(int size)
{
    m_size = size;
    PreferenceStore().setInt(QLatin1String(SessionKeys::subtitleSize), size);
    redraw();
}

void Settings::setColorIndex(int index)
{
    m_colorIndex = index;
    PreferenceStore().setInt(QLatin1String(SessionKeys::subtitleColor), index);
    redraw();
}

void Settings::setBackgroundIndex(int index)
{
    m_backgroundIndex = index;
    PreferenceStore().setInt(QLatin1String(SessionKeys::subtitleBackground), index);
    redraw();
}

void Settings::openPrivacy()
{
    // Guards the remote's path and the tap's path alike, so a page opens only from the row that is
    // shown as selected.
    if (m_selectedRow == PrivacyRow)
        openPage(m_pages.privacy);
}

void Settings::openContact()
{
    if (m_selectedRow == ContactRow)
        openPage(m_pages.contact);
}

void Settings::openPage(const PageFactory &factory)
{
    Navigator *navigator = Navigator::of(this);
    // Checked before the factory runs, so no page is created without a navigator to take it. A
    // factory that returns null opens nothing either.
    if (!factory || !navigator)
        return;
    if (QWidget *page = factory())
        navigator->push(page, Route::Transition::None);
}

void Settings::redraw()
{
    // Listed in the order of the Row enum, because the position in this list is compared with
    // m_selectedRow.
    const QList<SettingRow *> rows { m_sizeRow, m_colorRow, m_backgroundRow, m_privacyRow, m_contactRow,
        m_versionRow };
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setSelected(i == m_selectedRow);
    update();
}

void Settings::keyPressEvent(QKeyEvent *event)
{
    const int code = RemoteKeys::remoteKeyCode(event);
    // A code of 0 marks a key that is not handled here; the base class gets it, so that it can
    // travel on to the parent widget.
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qInfo().noquote() << QStringLiteral("Focus Node 0 %1").arg(code);
    switch (code) {
    case RemoteKeys::KeyCodeUp:
        // Selection stops at the first and last row and does not wrap.
        if (m_selectedRow > SizeRow)
            --m_selectedRow;
        break;
    case RemoteKeys::KeyCodeDown:
        if (m_selectedRow < VersionRow)
            ++m_selectedRow;
        break;
    case RemoteKeys::KeyCodeLeft:
    case RemoteKeys::KeyCodeRight: {
        // The cast gives the branches one common type. The link rows and the version row yield
        // null, so left and right do nothing there.
        SettingValueWidget *row = m_selectedRow == SizeRow ? static_cast<SettingValueWidget *>(m_sizeRow)
            : m_selectedRow == ColorRow                    ? m_colorRow
            : m_selectedRow == BackgroundRow               ? m_backgroundRow
                                                           : nullptr;
        if (row && code == RemoteKeys::KeyCodeLeft)
            row->stepLeft();
        else if (row)
            row->stepRight();
        break;
    }
    case RemoteKeys::KeyCodeSelect:
        if (m_selectedRow == PrivacyRow)
            openPrivacy();
        else if (m_selectedRow == ContactRow)
            openContact();
        break;
    default:
        break;
    }
    // Needed for up and down, which only change the index; after a step the callback has already
    // redrawn, and doing it again changes nothing.
    redraw();
}

void Settings::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Blurring is repeated only when the size changes, so the repaints of the fade draw the cached
    // pixmap. If there is no picture, the cache stays null and black remains.
    if (m_blurredBackground.size() != size())
        m_blurredBackground = blurredCover(m_backgroundImage, size());
    if (!m_blurredBackground.isNull()) {
        painter.setOpacity(m_backgroundOpacity);
        painter.drawPixmap(0, 0, m_blurredBackground);
        // Back to full opacity, or the tint below would fade in along with the picture.
        painter.setOpacity(1.0);
    }
    painter.fillRect(rect(), m_style.screenTint);
}

void Settings::resizeEvent(QResizeEvent *)
{
    layoutPanel();
}

void Settings::layoutPanel()
{
    const int panelWidth = int(width() / panelFraction);
    // The fraction is cut off and the panel is set against the right edge: a width of 1366 gives a
    // panel of 546 starting at x 820.
    m_panel->setGeometry(width() - panelWidth, 0, panelWidth, height());
}

} // namespace corvane
