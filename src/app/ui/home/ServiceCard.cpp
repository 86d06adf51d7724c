/*
 * Draws a service as a fixed-size white card and reports a left click on it. The constructor
 * settles the look once: an icon that exists and decodes is shrunk and kept, otherwise the pixmap
 * stays null and painting falls back to the name.
 */
#include "ServiceCard.h"

#include "core/Assets.h"
#include "toolkit/ServerText.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

ServiceCard::ServiceCard(const QString &name, const QString &iconAssetPath, QWidget *parent)
    : QWidget(parent)
    , m_name(ServerText::prepared(name))
{
    // A missing asset is skipped here and an unreadable one comes back from fittedIcon() as a null
    // pixmap, so both end in the name being drawn.
    if (!iconAssetPath.isEmpty() && Assets::exists(iconAssetPath))
        m_icon = fittedIcon(Assets::image(iconAssetPath));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_name);
}

QPixmap ServiceCard::fittedIcon(QImage image)
{
    // The icons are drawn much smaller than they are stored (some at 16 bits
    // a channel): keep only the box's worth of pixels, made once, so that
    // neither memory nor each paint pays for the full picture.
    if (image.isNull())
        return {};
    // The box is counted in device pixels: at ratio 2 it is 290 x 180, so a 580 x 180 icon is
    // stored as 290 x 90 and measures 145 x 45 when drawn. Smaller icons are not enlarged here.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize box = (QSizeF(boxWidth, boxHeight) * ratio).toSize();
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

QSize ServiceCard::sizeHint() const
{
    // The gaps belong to the widget: 145 + 2 * 12 = 169 wide. A click in a gap therefore counts as
    // a tap too.
    return QSize(boxWidth + 2 * sideSpace, boxHeight);
}

void ServiceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(sideSpace, 0, boxWidth, boxHeight);
    QPainterPath path;
    path.addRoundedRect(box, 16, 16);
    painter.fillPath(path, Qt::white);
    painter.setClipPath(path);
    if (!m_icon.isNull()) {
        // The size is fitted again in logical pixels, which also enlarges a small icon: 50 x 50
        // becomes 90 x 90, centred in the box. The clip set above rounds its corners.
        const QSize fitted
            = m_icon.deviceIndependentSize().toSize().scaled(box.size().toSize(), Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - fitted.width() / 2.0, box.center().y() - fitted.height() / 2.0,
            fitted.width(), fitted.height());
        painter.drawPixmap(target, m_icon, m_icon.rect());
        return;
    }
    // No picture for this service: its name stands in.
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1F, 0x29, 0x37));
    painter.drawText(box.adjusted(10, 6, -10, -6), Qt::AlignCenter | Qt::TextWordWrap, m_name);
}

void ServiceCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

} // namespace corvane
