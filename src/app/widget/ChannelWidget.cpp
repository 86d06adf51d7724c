#include "widget/ChannelWidget.h"

#include "toolkit/NetworkImageView.h"

namespace corvane::classic {

ChannelWidget::ChannelWidget(bool focused, const Channel &channel, QWidget *parent)
    : CardBase(focused, CardHighlight::purple(7, 6), channel.image, parent)
    , m_channel(channel)
{
    picture()->setFit(NetworkImageView::Fit::FitWidth);
    setToolTip(channel.title.value_or(QString()));
}

} // namespace corvane::classic
