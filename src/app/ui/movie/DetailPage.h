#pragma once

#include "toolkit/ScrollListController.h"
#include "widget/ClassicScreen.h"

#include <optional>

class QVBoxLayout;

namespace corvane {
class FadeInImage;
class NetworkImageView;
class ScrollList;
} // namespace corvane

namespace corvane::classic {

// What the classic detail screens share: a blurred, veiled backdrop of the
// item's picture, and a vertical list whose first entry is the header (the
// picture on the left, a column of texts and buttons on the right, both
// aligned to the bottom) and whose other entries are the screen's rows.
class DetailPage : public ClassicScreen
{
    Q_OBJECT

public:
    NetworkImageView *headerPicture() const { return m_picture; }
    ScrollList *entries() const { return m_list; }

protected:
    struct Look
    {
        qreal blurSigma = 10;
        int pictureShare = 1; // picture : texts
        int textShare = 5;
        bool noEntryFallback = true; // a missing backdrop shows the no-entry picture
    };

    DetailPage(BackKind backKind, const QColor &accent, const FocusCursor &cursor, const Look &look,
        const std::optional<QString> &backdrop, const std::optional<QString> &picture, QWidget *parent);

    // The header's right column, to fill top to bottom.
    QVBoxLayout *headerText() const { return m_textLayout; }
    QWidget *headerTextWidget() const { return m_text; }
    void addEntry(QWidget *entry);
    ScrollListController &listController() { return m_listController; }
    // Scrolls the vertical list to entry `index`.
    void scrollToEntry(int index);
    // Up or down by `delta` rows within 0 to `lastRow`, at column 0; at a
    // bound only the column goes back, with the bound's console line. False
    // at a bound.
    bool stepRow(int delta, int lastRow);
    // Left or right by `delta` within 0 to `lastColumn`; at a bound the
    // bound's console line. False at a bound.
    bool stepColumn(int delta, int lastColumn);
    // The detail screens' console line at a bound.
    static void logPlaySound();

    void resizeEvent(QResizeEvent *event) override;
    void layoutHeader();

private:
    Look m_look;
    ScrollListController m_listController;
    FadeInImage *m_backdrop;
    QWidget *m_veil;
    ScrollList *m_list;
    QWidget *m_header;
    NetworkImageView *m_picture;
    QWidget *m_text;
    QVBoxLayout *m_textLayout;
};

} // namespace corvane::classic
