#pragma once

#include "model/Channel.h"
#include "widget/CardBase.h"

namespace corvane::classic {

// One channel card: the channel's picture fitted to the width of a box that
// asks for 250 x 250 (drawn 65 high in a row), a purple ring and glow while
// focused.
class ChannelWidget : public CardBase
{
    Q_OBJECT

public:
    ChannelWidget(bool focused, const Channel &channel, QWidget *parent = nullptr);

    const Channel &channel() const { return m_channel; }

    QSize sizeHint() const override { return { 260, 260 }; }

private:
    Channel m_channel;
};

} // namespace corvane::classic
