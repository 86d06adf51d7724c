#pragma once

#include "model/Channel.h"

#include <QWidget>

namespace corvane::skins {
class CoverDetail;
}

namespace corvane::nomix {

// The Nomix detail page of a live channel: its picture over the window, the
// title, an information line, the description and "Watch TV", which plays
// every source of the channel as it stands. Select (and Return/Enter) on the
// focused button plays too.
class ChannelDetailsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ChannelDetailsScreen(const Channel &channel, QWidget *parent = nullptr);

    const Channel &channel() const { return m_channel; }
    // Classification, "  •  ", the rating (4 as 4.0), a blank and the categories.
    static QString infoLine(const Channel &channel);
    skins::CoverDetail *detail() const { return m_detail; }

    void playChannel();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Channel m_channel;
    skins::CoverDetail *m_detail;
    bool m_focusedOnce = false;
};

} // namespace corvane::nomix
