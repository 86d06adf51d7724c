#pragma once

#include "model/Channel.h"
#include "widget/CardRow.h"

namespace corvane::classic {

class ChannelWidget;

// A titled row of channel cards, 100 high ("TV channels" on the home,
// "Related Channels" on the channel detail). A tapped card opens the channel
// detail.
class ChannelsWidget : public CardRow
{
    Q_OBJECT

public:
    ChannelsWidget(const QList<Channel> &channels, const QString &title, qreal titleSize, int posY, int posX,
        int rowIndex, ScrollListController *controller, QWidget *parent = nullptr);

    // The height of a row whose title is `titleSize` pixels.
    static int rowHeight(qreal titleSize);

    ChannelWidget *channel(int index) const;
    const QList<Channel> &channels() const { return m_channels; }

protected:
    qreal titleSize() const override { return m_titleSize; }
    TapDelay::Action opener(int index) const override;

private:
    QList<Channel> m_channels;
    qreal m_titleSize;
};

} // namespace corvane::classic
