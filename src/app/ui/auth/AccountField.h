#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace corvane {

// A labelled text field of the account forms with a trailing icon. It is
// drawn white while valid and entirely red while not; it keeps its colour
// until its validity is computed again. Return submits it (Shift+Return
// starts a new line in a multi-line field).
class AccountField : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Line, Obscured, MultiLine };

    AccountField(const QString &label, const QString &icon, Kind kind, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool isValid() const { return m_valid; }
    void setValid(bool valid);
    QString label() const { return m_label; }
    // The text input itself, which holds the keyboard focus while typing.
    QWidget *editor() const;
    void focusEditor();
    bool editorHasFocus() const;

    QSize sizeHint() const override;

signals:
    void submitted();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColours();
    QRect editorRect() const;

    QString m_label;
    QString m_icon;
    Kind m_kind;
    bool m_valid = true;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
};

} // namespace corvane
