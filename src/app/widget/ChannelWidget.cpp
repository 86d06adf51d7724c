/*
 * Sets up a card for a channel: the base class does the drawing and tapping, and this adds the
 * purple look, the picture's fit and the title as tool tip.
 */
#include "widget/ChannelWidget.h"

#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"

namespace corvane::classic {

ChannelWidget::ChannelWidget(bool focused, const Channel &channel, QWidget *parent)
    : CardBase(focused, CardHighlight::purple(7, 6), channel.image, parent)
    , m_channel(channel)
{
    picture()->setFit(NetworkImageView::Fit::FitWidth);
    setToolTip(ServerText::toolTip(channel.title.value_or(QString())));
}

} // namespace corvane::classic
