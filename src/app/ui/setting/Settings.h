#pragma once

#include "toolkit/ScreenStyle.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QLabel;
class QVariantAnimation;

namespace corvane {

class SettingBackgroundWidget;
class SettingColorWidget;
class SettingSizeWidget;
class SettingWidget;

// The settings screen: subtitle text size, text colour and background colour,
// each stored at once, and the way to the privacy page and the contact form.
// Taps work everywhere; the remote's codes move the selected row (up, down),
// step the value rows (left, right) and open the two pages (select).
class Settings : public QWidget
{
    Q_OBJECT

public:
    using PageFactory = std::function<QWidget *()>;

    // The screens the two link rows open; an empty factory opens nothing.
    struct Pages
    {
        PageFactory privacy;
        PageFactory contact;
    };

    enum Row { SizeRow, ColorRow, BackgroundRow, PrivacyRow, ContactRow, VersionRow, RowCount };

    static constexpr int initialSize = 33;
    static constexpr int backgroundFadeMs = 300;

    explicit Settings(QWidget *parent = nullptr);
    Settings(Pages pages, QWidget *parent = nullptr);
    ~Settings() override;

    // The program's pages for the two link rows.
    static Pages defaultPages();
    // Black, white, then the palette's red, green, blue, yellow, orange, brown, purple, pink and teal.
    static const QList<QColor> &textColors();
    // Fully transparent, then the text colours in the same order.
    static const QList<QColor> &backgroundColors();

    int subtitleSize() const { return m_size; }
    int colorIndex() const { return m_colorIndex; }
    int backgroundIndex() const { return m_backgroundIndex; }
    int selectedRow() const { return m_selectedRow; }

    SettingSizeWidget *sizeRow() const { return m_sizeRow; }
    SettingColorWidget *colorRow() const { return m_colorRow; }
    SettingBackgroundWidget *backgroundRow() const { return m_backgroundRow; }
    SettingWidget *privacyRow() const { return m_privacyRow; }
    SettingWidget *contactRow() const { return m_contactRow; }
    SettingWidget *versionRow() const { return m_versionRow; }
    // The panel on the right that holds the header and the rows.
    QWidget *panel() const { return m_panel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void readStoredValues();
    void setSize(int size);
    void setColorIndex(int index);
    void setBackgroundIndex(int index);
    void openPrivacy();
    void openContact();
    void openPage(const PageFactory &factory);
    void redraw();
    void layoutPanel();

    Pages m_pages;
    const ScreenStyle::SidePanel m_style;
    int m_size = initialSize;
    int m_colorIndex = 0;
    int m_backgroundIndex = 0;
    int m_selectedRow = SizeRow;

    QImage m_backgroundImage;
    QPixmap m_blurredBackground;
    qreal m_backgroundOpacity = 0.0;
    QVariantAnimation *m_backgroundFade;

    QWidget *m_panel;
    SettingSizeWidget *m_sizeRow;
    SettingColorWidget *m_colorRow;
    SettingBackgroundWidget *m_backgroundRow;
    SettingWidget *m_privacyRow;
    SettingWidget *m_contactRow;
    SettingWidget *m_versionRow;
};

} // namespace corvane
