#pragma once

#include <QWidget>

namespace corvane {

class AccountBackdrop;
class HtmlView;

// The privacy policy: an HTML page fetched from the web-page address, shown
// in the right-hand panel; up and down scroll it by 100 px.
class Privacy : public QWidget
{
    Q_OBJECT

public:
    static constexpr int scrollStep = 100;

    explicit Privacy(QWidget *parent = nullptr);
    // The page from another address (tests).
    Privacy(const QString &address, QWidget *parent);

    QString pageText() const { return m_text; }
    int scrollTarget() const { return m_target; }
    HtmlView *view() const { return m_view; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void getData();
    void redraw();

    QString m_address;
    QString m_text;
    int m_target = 0;
    AccountBackdrop *m_backdrop;
    QWidget *m_panel;
    HtmlView *m_view;
};

} // namespace corvane
