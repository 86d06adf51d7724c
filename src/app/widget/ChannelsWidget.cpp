/*
 * Supplies a card row with channels: it makes the card for an index and the action that opens it.
 * The look gives 20 + 5 + 75 = 100 pixels of height unless the title's font needs more.
 */
#include "widget/ChannelsWidget.h"

#include "widget/ChannelWidget.h"
#include "widget/ClassicRoutes.h"

namespace corvane::classic {

namespace {
const CardRow::Look look { 20, 900, 75 };
} // namespace

int ChannelsWidget::rowHeight(qreal titleSize)
{
    return CardRow::heightFor(look, titleSize);
}

ChannelsWidget::ChannelsWidget(const QList<Channel> &channels, const QString &title, qreal titleSize,
    int posY, int posX, int rowIndex, ScrollListController *controller, QWidget *parent)
    : CardRow(title, look, posY, posX, rowIndex, controller, parent)
    , m_channels(channels)
    , m_titleSize(titleSize)
{
    setCards(
        int(m_channels.size()), [this](int index) { return new ChannelWidget(false, m_channels.at(index)); });
}

ChannelWidget *ChannelsWidget::channel(int index) const
{
    // The cast holds because the maker above creates only ChannelWidgets; a card not made yet
    // stays null.
    return static_cast<ChannelWidget *>(card(index));
}

TapDelay::Action ChannelsWidget::opener(int index) const
{
    // Copies the channel into the action, so it needs nothing from this row when it runs.
    return
        [channel = m_channels.value(index)](QWidget *screen) { ClassicRoutes::openChannel(screen, channel); };
}

} // namespace corvane::classic
