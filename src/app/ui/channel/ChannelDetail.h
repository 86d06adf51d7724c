#pragma once

#include "model/Channel.h"
#include "ui/movie/DetailLoads.h"
#include "ui/movie/DetailPage.h"

namespace corvane {
class SourcesDialog;
class SubscribeDialog;
} // namespace corvane

namespace corvane::classic {

class ChannelsWidget;
class DetailButton;
class DetailButtonRow;
class DetailSlot;

// The classic detail of one live channel: the header with six buttons
// ("Play Channel", "Visit website", the personal list, "Rate Channel",
// "Comments", "Reviews") and the related channels. "Play Channel" opens the
// source picker; a premium source opens the premium panel. Back closes the
// premium panel, then the source picker, then the screen.
class ChannelDetail : public DetailPage
{
    Q_OBJECT

public:
    explicit ChannelDetail(const Channel &channel, QWidget *parent = nullptr);

    static constexpr int lastRelatedColumn = 13;

    const Channel &channel() const { return m_channel; }
    const QString &categoryIdText() const { return m_categoryIds; }
    bool isRelatedLoading() const { return m_related.loading; }
    const QList<Channel> &related() const { return m_related.items; }
    bool isSourcePanelShown() const { return m_sourcePanelShown; }
    bool isPremiumPanelShown() const { return m_premiumPanelShown; }
    int focusedSource() const { return m_focusedSource; }
    bool isInMyList() const { return m_inMyList; }
    bool isMyListBusy() const { return m_myListBusy; }
    DetailButton *button(int column) const;
    ChannelsWidget *relatedRow() const { return m_relatedRow; }
    SourcesDialog *sourcePanel() const { return m_sources; }
    SubscribeDialog *premiumPanel() const { return m_premium; }

    void redraw() override;

protected:
    void start() override;
    void handleRemoteKey(int code) override;
    bool closeSidePanel() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillHeader();
    void loadRelated();
    void rebuildRelated();
    void runAction(int column);
    void selectSource(int index);
    void openSource();
    void playSource();
    void addMyList();
    void sendMyList(const QString &token);
    bool isSignedIn() const;

    Channel m_channel;
    QString m_categoryIds;
    bool m_premiumPanelShown = false;
    bool m_sourcePanelShown = false;
    LoadedList<Channel> m_related;
    int m_chosenSource = 0;
    int m_focusedSource = 0;
    bool m_inMyList = false;
    bool m_myListBusy = false;
    ScrollListController m_relatedController;

    DetailButtonRow *m_buttonRow = nullptr;
    DetailSlot *m_relatedSlot;
    ChannelsWidget *m_relatedRow = nullptr;
    SourcesDialog *m_sources;
    SubscribeDialog *m_premium;
};

} // namespace corvane::classic
