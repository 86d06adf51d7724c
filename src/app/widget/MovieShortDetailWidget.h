#pragma once

#include "model/Channel.h"
#include "model/Poster.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace corvane::classic {

class MoreDetailsButton;

// The large summary of the focused poster or channel: title, rating with
// stars, facts and a description of at most 5 lines, and "More details",
// whose tap opens the channel detail and then the poster's detail.
class MovieShortDetailWidget : public QWidget
{
    Q_OBJECT

public:
    MovieShortDetailWidget(const std::optional<Poster> &poster, const std::optional<Channel> &channel,
        const QColor &accent, QWidget *parent = nullptr);

    MoreDetailsButton *moreDetails() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *posterColumn(const Poster &poster);
    QWidget *channelColumn(const Channel &channel);
    void openDetails();

    std::optional<Poster> m_poster;
    std::optional<Channel> m_channel;
    QColor m_accent;
    QWidget *m_posterColumn = nullptr;
    QWidget *m_channelColumn = nullptr;
    MoreDetailsButton *m_button;
};

} // namespace corvane::classic
