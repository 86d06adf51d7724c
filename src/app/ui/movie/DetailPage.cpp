/*
 * Stacks a blurred picture, a half-transparent veil and a scrolling list over the whole page and
 * sizes them by hand on a resize. The list starts with the header, which is placed by arithmetic
 * because its height depends on the picture's width and on how the text wraps. The step helpers
 * change only the cursor and report whether it moved; scrolling is left to the caller.
 */
#include "ui/movie/DetailPage.h"

#include "toolkit/FadeInImage.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"
#include "widget/Backdrop.h"
#include "widget/ScrollTable.h"

#include <QDebug>
#include <QGraphicsBlurEffect>
#include <QVBoxLayout>

namespace corvane::classic {

namespace {
constexpr int sideInset = 50;
constexpr int topInset = 100;
constexpr int bottomInset = 20;
constexpr int gap = 20;
} // namespace

DetailPage::DetailPage(BackKind backKind, const QColor &accent, const FocusCursor &cursor, const Look &look,
    const std::optional<QString> &backdrop, const std::optional<QString> &picture, QWidget *parent)
    : ClassicScreen(backKind, accent, cursor, parent)
    , m_look(look)
    , m_backdrop(new FadeInImage(this))
    , m_veil(new QWidget(this))
    , m_list(new ScrollList(Qt::Vertical, this))
    , m_header(new QWidget)
    , m_picture(new NetworkImageView(m_header))
    , m_text(new QWidget(m_header))
    , m_textLayout(new QVBoxLayout(m_text))
{
    auto *blur = new QGraphicsBlurEffect(m_backdrop);
    blur->setBlurRadius(look.blurSigma * 2);
    m_backdrop->setGraphicsEffect(blur);
    // Backdrop and veil are decoration and let the mouse through. The list is created after both
    // as their sibling, so it is stacked above them.
    m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    const bool hasBackdrop = backdrop && !backdrop->isEmpty();
    if (hasBackdrop)
        m_backdrop->setUrl(QUrl(*backdrop));
    else if (look.noEntryFallback)
        m_backdrop->setUrl(Backdrop::noEntryPicture());
    m_veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A plain QWidget paints no background of its own; without this the veil's palette colour
    // would not show.
    m_veil->setAutoFillBackground(true);
    QPalette veil = m_veil->palette();
    veil.setColor(QPalette::Window, QColor(0, 0, 0, 128));
    m_veil->setPalette(veil);

    m_picture->setFit(NetworkImageView::Fit::Cover);
    m_picture->setClip(NetworkImageView::Clip::Rounded, 5);
    m_picture->setErrorView(ImageStandIn::errorIcon());
    m_picture->setUrl(picture && !picture->isEmpty() ? QUrl(*picture) : QUrl());
    m_textLayout->setContentsMargins(0, 0, 0, 0);
    m_textLayout->setSpacing(0);
    // Added before a subclass can call addEntry(), so the header is entry 0 and the first row
    // added is entry 1.
    m_list->addItem(m_header);
    m_listController.attach(m_list);
}

void DetailPage::addEntry(QWidget *entry)
{
    m_list->addItem(entry);
}

void DetailPage::scrollToEntry(int index)
{
    ScrollTable::rows().scroll(m_listController, index);
}

bool DetailPage::stepRow(int delta, int lastRow)
{
    FocusCursor &c = cursor();
    // Reset before the bound is tested, so it holds at a bound too: Up from row 0, column 3
    // returns false but leaves the cursor at row 0, column 0.
    c.posX = 0;
    const int next = c.posY + delta;
    if (next < 0 || next > lastRow) {
        logPlaySound();
        return false;
    }
    c.posY = next;
    return true;
}

bool DetailPage::stepColumn(int delta, int lastColumn)
{
    if (cursor().moveColumn(delta, lastColumn))
        return true;
    logPlaySound();
    return false;
}

void DetailPage::logPlaySound()
{
    qInfo().noquote() << QStringLiteral("play sound");
}

void DetailPage::resizeEvent(QResizeEvent *)
{
    m_backdrop->setGeometry(rect());
    m_veil->setGeometry(rect());
    m_list->setGeometry(rect());
    layoutHeader();
}

void DetailPage::layoutHeader()
{
    // Example for a width of 1280 and shares 1 : 5: inner is 1280 - 100 - 20 = 1160, the picture
    // 1160 / 6 = 193 wide and 279 high, and the text gets the other 967, so the rounding loses no
    // pixel.
    const int inner = width() - 2 * sideInset - gap;
    const int shares = m_look.pictureShare + m_look.textShare;
    const int pictureWidth = inner * m_look.pictureShare / shares;
    const int pictureHeight = int(pictureWidth * 1.45);
    const int textWidth = inner - pictureWidth;
    // Wrapped labels grow taller as the column gets narrower, so the text width has to be settled
    // before the height is asked for.
    const int textHeight = m_textLayout->hasHeightForWidth() ? m_textLayout->totalHeightForWidth(textWidth)
                                                             : m_textLayout->totalSizeHint().height();
    const int content = std::max(pictureHeight, textHeight);
    m_header->setFixedHeight(topInset + content + bottomInset);
    // Both parts stand on the header's bottom line.
    m_picture->setGeometry(sideInset, topInset + content - pictureHeight, pictureWidth, pictureHeight);
    // With the picture 279 high and a text of 240, the text starts at 100 + 279 - 240 = 139 and
    // both end at 379. A text taller than the picture pushes the picture down instead.
    m_text->setGeometry(
        sideInset + pictureWidth + gap, topInset + content - textHeight, textWidth, textHeight);
}

} // namespace corvane::classic
