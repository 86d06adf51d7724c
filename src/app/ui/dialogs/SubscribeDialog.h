#pragma once

#include <QWidget>
#include <functional>

namespace corvane {

class NetworkImageView;

// The premium panel a detail screen lays over itself instead of playing a
// source reserved to premium users: what premium offers, the subscription
// page's address and its QR picture. The holder keeps the visible flag,
// places the panel over its whole window as the top layer and passes a close
// callback, which a tap on the dimmed area calls. The panel reads no keys.
//
//   m_subscribe = new SubscribeDialog([this] { m_subscribeShown = false; redraw(); }, false, this);
//   m_subscribe->setGeometry(rect());   // and in resizeEvent
//   ... m_subscribe->setVisibleFlag(true); m_subscribe->raise();
class SubscribeDialog : public QWidget
{
    Q_OBJECT

public:
    using Close = std::function<void()>;

    SubscribeDialog(Close close, bool visible, QWidget *parent = nullptr);

    // Shows or hides the panel; hidden, it takes no taps.
    void setVisibleFlag(bool visible);
    bool visibleFlag() const { return m_visible; }
    QString pageAddress() const { return m_pageAddress; }
    QUrl qrAddress() const;
    // The bottom panel (taps on it do nothing) and the QR picture.
    QWidget *bottomPanel() const { return m_bottom; }
    NetworkImageView *qrImage() const { return m_qr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Close m_close;
    bool m_visible;
    QString m_pageAddress;
    QWidget *m_bottom;
    NetworkImageView *m_qr;
};

} // namespace corvane
