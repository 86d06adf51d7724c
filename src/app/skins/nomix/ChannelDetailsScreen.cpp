/*
 * Shows a live channel by translating its record into the content of a CoverDetail, which fills
 * the whole page. The constructor builds that content once, so later changes of size move the
 * detail without composing it anew. The detail's watch button is wired back to this class, where
 * playChannel() hands the channel's sources to PlayRule.
 */
#include "skins/nomix/ChannelDetailsScreen.h"

#include "skins/common/CoverDetail.h"
#include "skins/common/PlayRule.h"
#include "skins/common/WideLayout.h"
#include "toolkit/NumberFormat.h"

#include <QDebug>

namespace corvane::nomix {

namespace {

skins::CoverDetail::Content contentFor(const Channel &channel, bool wide)
{
    skins::CoverDetail::Content c;
    // Missing image and title become empty strings.
    c.image = channel.image.value_or(QString());
    c.title = channel.title.value_or(QString());
    c.meta = ChannelDetailsScreen::infoLine(channel);
    c.description = channel.description;
    c.fixedLines = { QStringLiteral("Subtitles: None"), QStringLiteral("Audio Languages: None") };
    c.watchLabel = QStringLiteral("Watch TV");
    c.watchLook.borderWidth = 5;
    c.watchLook.paddingX = 20;
    c.watchLook.paddingY = 12;
    c.idleRow = skins::CoverDetail::IdleRow::MyListShare;
    c.top = 140;
    c.titlePx = wide ? 32 : 24;
    c.metaPx = wide ? 18 : 14;
    c.descriptionTop = 12;
    c.descriptionPx = 14;
    c.fixedPx = wide ? 16 : 12;
    return c;
}

} // namespace

ChannelDetailsScreen::ChannelDetailsScreen(const Channel &channel, QWidget *parent)
    : QWidget(parent)
    , m_channel(channel)
    , m_detail(new skins::CoverDetail(contentFor(channel, true), this))
{
    setObjectName(QStringLiteral("nomixChannelDetails"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // The console line marks a play by the remote only; a tap plays silently.
    connect(m_detail->watchButton(), &skins::WatchButton::selectPressed, this,
        [] { qInfo().noquote() << QStringLiteral("Clicked"); });
    // Playing hangs on clicked alone; the selectPressed handler above only logs.
    connect(m_detail->watchButton(), &QAbstractButton::clicked, this, &ChannelDetailsScreen::playChannel);
}

// A channel without a classification starts with the bullet; "News" rated 4 gives "News  •  4.0 "
// and then the categories.
QString ChannelDetailsScreen::infoLine(const Channel &channel)
{
    return channel.classification.value_or(QString()) + QStringLiteral("  •  ")
        + NumberFormat::rating(channel.rating) + QStringLiteral(" ") + channel.getCategoriesList();
}

void ChannelDetailsScreen::playChannel()
{
    // Only these two rules are switched off; the other options keep their defaults.
    skins::PlayRule::Options asIs;
    asIs.externalFirstSource = false;
    asIs.dropYoutube = false;
    skins::PlayRule::play(this, m_channel.sources, m_channel.title.value_or(QString()), {}, asIs);
}

void ChannelDetailsScreen::resizeEvent(QResizeEvent *)
{
    m_detail->setGeometry(rect());
}

void ChannelDetailsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show sets the focus; when the page is shown again, this code leaves the focus
    // as it is.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_detail->watchButton()->setFocus();
    }
}

} // namespace corvane::nomix
