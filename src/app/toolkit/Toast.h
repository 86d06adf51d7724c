#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace corvane {

// A short message near the bottom of the window, over the current screen, on a
// background colour the caller chooses. It goes after its time; messages shown
// while one is up wait their turn in order.
class Toast : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shortMs = 2000;
    static constexpr int longMs = 3500;

    // Shows `text` over the window that holds `anchor`. Returns the toast, which
    // deletes itself when done.
    static Toast *show(QWidget *anchor, const QString &text, const QColor &background,
        int durationMs = shortMs, const QColor &textColor = Qt::white);

    QString text() const { return m_text; }
    QColor background() const { return m_background; }
    // Whether the toast is on screen now (not waiting behind another).
    bool isShowing() const { return m_started; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Toast(QWidget *window, const QString &text, const QColor &background, int durationMs,
        const QColor &textColor);
    void start();
    void finish();
    void place();
    static Toast *running(QWidget *window);

    QString m_text;
    QColor m_textColor;
    QFont m_font;
    QColor m_background;
    int m_durationMs;
    bool m_started = false;
    bool m_finishing = false;
    qreal m_opacity = 0.0;
    QVariantAnimation *m_fade;
};

} // namespace corvane
