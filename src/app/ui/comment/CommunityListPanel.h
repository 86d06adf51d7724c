#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QStackedLayout;

namespace corvane {

class ScrollList;

// The right-hand panel of the comment, review and subscription lists: a
// header (a symbol and a text) over the list, its empty panel or its error
// panel; only the header while loading. The list is driven by its screen's
// cursor.
class CommunityListPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Shows { Loading, List, Empty, Error };
    using PanelFactory = std::function<QWidget *(QWidget *parent)>;

    CommunityListPanel(
        const QString &icon, PanelFactory empty, PanelFactory error, QWidget *parent = nullptr);

    void setHeaderText(const QString &text);
    QString headerText() const;
    // The rows (taken over) or, when there are none, the empty panel.
    void showRows(const QList<QWidget *> &rows);
    void showError();
    void showLoading();
    Shows shows() const { return m_shows; }
    ScrollList *list() const { return m_list; }
    QWidget *emptyPanel() const { return m_empty; }
    QWidget *errorPanel() const { return m_error; }
    // Brings row `index` to `alignment` of the list's height over 500 ms.
    void scrollTo(int index, double alignment);

private:
    Shows m_shows = Shows::Loading;
    QLabel *m_headerIcon;
    QLabel *m_headerText;
    QStackedLayout *m_content;
    QWidget *m_blank;
    ScrollList *m_list;
    QWidget *m_empty;
    QWidget *m_error;
};

} // namespace corvane
