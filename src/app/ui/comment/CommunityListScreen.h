#pragma once

#include "api/apiRest.h"
#include "model/RecordList.h"
#include "ui/comment/CommunityListPanel.h"

#include <QByteArray>
#include <QDebug>
#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

namespace corvane {

class AccountBackdrop;

// What the comment and review lists share: the blurred picture of the title
// or channel, its name on the left, and on the right a panel with the count
// over the rows (the service's array in reverse order), the empty panel or the
// error panel. The cursor row moves over the rows with up and down. A screen
// made without values asks for nothing and shows the empty panel.
class CommunityListScreen : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        qint64 id = 0;
        QString title;
        QString subtitle;
        QString image;
        QString kind;
        QString headerIcon;
        QString countSuffix;
        double scrollAlignment = 0.0;
        bool hasValues = true;
    };

    int cursorRow() const { return m_row; }
    bool hasError() const { return m_error; }
    bool hasData() const { return m_data; }
    CommunityListPanel *panel() const { return m_panel; }
    QLabel *titleLabel() const { return m_title; }

protected:
    CommunityListScreen(const Setup &setup, CommunityListPanel::PanelFactory empty,
        CommunityListPanel::PanelFactory error, QWidget *parent);

    const Setup &setup() const { return m_setup; }
    bool isChannel() const { return m_setup.kind == QLatin1String("channel"); }

    // Asks the service for the list.
    virtual void fetch(apiRest::Callback done) = 0;
    // Keeps the records of the answer that decode and gives their rows, in
    // display order; none when the body is no list.
    virtual std::optional<QList<QWidget *>> takeRows(const QByteArray &body) = 0;
    // The records of a list answer that decode, newest first (the service
    // sends them oldest first), logging `leftOut` for each one that does not;
    // none when the body is no list.
    template <typename T>
    static std::optional<QList<T>> newestFirst(const QByteArray &body, const char *leftOut)
    {
        Decoded<RecordList<T>> answer = recordListOf<T>(body);
        if (!answer)
            return std::nullopt;
        for (int i = 0; i < answer->skipped; ++i)
            qInfo().noquote() << leftOut;
        QList<T> records;
        for (qsizetype i = answer->records.size() - 1; i >= 0; --i)
            records.append(answer->records.at(i));
        return records;
    }
    virtual int itemCount() const = 0;
    // Left, right and select; up and down are handled here.
    virtual void handleOtherKey(int code) { Q_UNUSED(code); }
    // Whether the list's cursor shows (the comments' button can hold it).
    virtual bool cursorOnList() const { return true; }
    virtual void redraw();

    void getList();
    void logCursor(int column) const;

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    int m_row = 0;
    QWidget *m_leftArea;

private:
    void showData(const QList<QWidget *> &rows);
    void showTryAgain();

    Setup m_setup;
    bool m_error = false;
    bool m_data = false;
    quint64 m_generation = 0;
    AccountBackdrop *m_backdrop;
    QLabel *m_title;
    CommunityListPanel *m_panel;
};

} // namespace corvane
