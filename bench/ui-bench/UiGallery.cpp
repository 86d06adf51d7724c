// Renders each toolkit widget offscreen into a PNG in the folder given as the
// first argument, to look at them as a viewer would.
#include "BenchPictures.h"
#include "toolkit/Carousel.h"
#include "toolkit/ExpandableText.h"
#include "toolkit/HtmlView.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/PageDots.h"
#include "toolkit/ScrollList.h"
#include "toolkit/StarRatingBar.h"
#include "toolkit/Toast.h"
#include "toolkit/TryAgainPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Set once in main() before the first save(); a relative folder is resolved against the working
// directory.
QString outDir;

// grab() renders the widget together with its children, so a scene must have its final size and
// state before this call. With the default folder, the name "toast" ends up as gallery/toast.png.
void save(QWidget &widget, const QString &name)
{
    widget.grab().save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
    std::printf("%s\n", qPrintable(outDir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// main() never enters exec(), so timers and animations advance only while a loop like this one
// handles events. One slow handler can make it run past ms.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Children inherit the palette, so their text is white by default. Without a parent the caller
// owns the panel, and main() keeps each one in a unique_ptr.
QWidget *blackPanel(QWidget *parent = nullptr)
{
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xFF101010));
    palette.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(palette);
    return panel;
}

// The picture is handed over directly, so no loader or server is needed. 140 x 210 is what a 150 x
// 220 PosterCard leaves for its picture after the 5 px inset.
corvane::NetworkImageView *poster(int seed, QWidget *parent = nullptr)
{
    auto *view = new corvane::NetworkImageView(parent);
    view->setClip(corvane::NetworkImageView::Clip::Rounded, 7);
    view->setImage(corvane::bench::posterPicture(seed));
    view->setFixedSize(140, 210);
    return view;
}

} // namespace

// Each block below builds one scene on a fresh panel, saves it and destroys the panel with its
// children, so no scene depends on the widgets of another.
int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed. A
    // value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read after QApplication has removed the options it recognises from argv, so argv[1] is the
    // first argument meant for this program.
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    // Creates missing parent folders too; saving a picture does not create its folder.
    QDir().mkpath(outDir);

    {
        // A row of posters scrolled to item 6 at alignment 0.04.
        std::unique_ptr<QWidget> panel(blackPanel());
        panel->resize(1280, 260);
        auto *list = new corvane::ScrollList(Qt::Horizontal, panel.get());
        list->setLeadingPadding(40);
        list->setSpacing(10);
        for (int i = 0; i < 20; ++i)
            list->addItem(poster(i));
        list->setGeometry(0, 25, 1280, 210);
        panel->show();
        // Comes after the geometry is set, so the list already has its real width. A jump leaves
        // no scroll to wait for before saving.
        list->jumpToIndex(6, 0.04);
        save(*panel, QStringLiteral("scroll_list"));
    }
    {
        std::unique_ptr<QWidget> panel(blackPanel());
        panel->resize(1280, 400);
        corvane::Carousel::Options options;
        // 0.8 of the 1280 px width is 1024, the width of the pictures made for the pages.
        options.viewportFraction = 0.8;
        options.enlargeCenterPage = true;
        auto *carousel = new corvane::Carousel(options, panel.get());
        carousel->setGeometry(0, 0, 1280, 360);
        carousel->setPages(5, [](int index) {
            auto *page = new corvane::NetworkImageView;
            page->setFit(corvane::NetworkImageView::Fit::Fill);
            page->setClip(corvane::NetworkImageView::Clip::Rounded, 8);
            page->setImage(corvane::bench::posterPicture(index + 10, QSize(1024, 576)));
            return page;
        });
        auto *dots = new corvane::PageDots(panel.get());
        dots->setCount(5);
        dots->setActive(2, false);
        dots->adjustSize();
        // adjustSize() has to run first, because the position is worked out from the dots' own
        // size: 50 px from the right edge and 10 from the bottom. They sit in the 40 px strip
        // below the 360 px carousel.
        dots->move(1280 - 50 - dots->width(), 400 - 10 - dots->height());
        panel->show();
        carousel->jumpToPage(2);
        save(*panel, QStringLiteral("carousel"));
        // Half way through an 800 ms turn.
        carousel->nextPage(800, corvane::Curves::fastOutSlowIn());
        dots->setActive(3);
        QElapsedTimer turning;
        turning.start();
        // Waits on the position rather than on a fixed time, since an eased turn is not half done
        // at half its duration. The 3000 ms limit ends the loop if the turn never gets that far.
        while (carousel->position() < 2.5 && turning.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        save(*panel, QStringLiteral("carousel_turning"));
    }
    {
        std::unique_ptr<QWidget> panel(blackPanel());
        panel->resize(420, 150);
        auto *layout = new QVBoxLayout(panel.get());
        // These values show a half star after whole ones, whole stars only, and a rating below
        // one.
        for (double rating : { 3.5, 4.0, 0.5 }) {
            auto *bar = new corvane::StarRatingBar;
            bar->setRating(rating);
            layout->addWidget(bar);
        }
        corvane::StarRatingBar::Style big;
        big.starSize = 35;
        big.unfilled = QColor(255, 255, 255, 128);
        auto *form = new corvane::StarRatingBar(big);
        form->setInteractive(true);
        form->setRating(3);
        layout->addWidget(form);
        panel->show();
        save(*panel, QStringLiteral("star_bars"));
    }
    {
        std::unique_ptr<QWidget> panel(blackPanel());
        panel->resize(1024, 640);
        panel->show();
        corvane::Toast::show(
            panel.get(), QStringLiteral("You have logged in successfully !"), QColor(0xFF4CAF50));
        // Gives the toast time in the event loop before the grab; save() alone would not run its
        // timers.
        spin(400);
        save(*panel, QStringLiteral("toast"));
    }
    for (bool focused : { false, true }) {
        std::unique_ptr<QWidget> panel(blackPanel());
        panel->resize(1024, 400);
        auto *tryAgain
            = new corvane::TryAgainPanel(QStringLiteral("Check your Internet connection and try again!"),
                QStringLiteral("Try again"), panel.get());
        tryAgain->setGeometry(panel->rect());
        // The focused look is set directly, so the picture does not depend on the window having
        // keyboard focus.
        tryAgain->setButtonFocused(focused);
        panel->show();
        save(*panel, focused ? QStringLiteral("try_again_focused") : QStringLiteral("try_again"));
    }
    {
        std::unique_ptr<QWidget> panel(blackPanel());
        panel->resize(600, 260);
        auto *layout = new QVBoxLayout(panel.get());
        const QString cast
            = QStringLiteral("Amara Quell, Tobias Renn, Ilse Varga, Joaquin Mendel, Priya Castellan, "
                             "Odile Brask, Kenji Arlow, Sabine Toller");
        // Both widgets get the same text, so the two differ only in their expanded state.
        auto *collapsed = new corvane::ExpandableText;
        collapsed->setFullText(cast);
        auto *expanded = new corvane::ExpandableText;
        expanded->setFullText(cast);
        expanded->setExpanded(true);
        layout->addWidget(collapsed);
        layout->addWidget(expanded);
        panel->show();
        save(*panel, QStringLiteral("expandable_text"));
    }
    {
        // Stand-ins and clips of the image view.
        std::unique_ptr<QWidget> panel(blackPanel());
        panel->resize(760, 240);
        auto *layout = new QHBoxLayout(panel.get());
        auto *loading = new corvane::NetworkImageView;
        loading->setPlaceholder(corvane::ImageStandIn::spinner(Qt::white, QColor(0xFF424242)));
        loading->setUrl(QUrl(QStringLiteral("http://127.0.0.1:9/never.png")));
        auto *failed = new corvane::NetworkImageView;
        failed->setClip(corvane::NetworkImageView::Clip::Rounded, 7);
        failed->setErrorView(corvane::ImageStandIn::errorIcon(Qt::white, QColor(0xFF37474F)));
        failed->setUrl(QUrl());
        auto *circle = new corvane::NetworkImageView;
        circle->setClip(corvane::NetworkImageView::Clip::Circle);
        circle->setImage(corvane::bench::posterPicture(3));
        auto *contain = new corvane::NetworkImageView;
        contain->setFit(corvane::NetworkImageView::Fit::Contain);
        // A 400 x 225 picture fitted whole into the 160 x 220 view is scaled by 0.4 to 160 x 90,
        // which leaves 130 px of height uncovered.
        contain->setImage(corvane::bench::posterPicture(7, QSize(400, 225)));
        for (auto *view : { loading, failed, circle, contain }) {
            view->setFixedSize(160, 220);
            layout->addWidget(view);
        }
        panel->show();
        spin(300);
        save(*panel, QStringLiteral("image_views"));
    }
    {
        std::unique_ptr<QWidget> panel(blackPanel());
        const QStringList names = corvane::IconFont::names(corvane::IconFont::Family::Material)
            + corvane::IconFont::names(corvane::IconFont::Family::FontAwesome);
        const int perRow = 16;
        // Each icon has a 48 px cell. With 40 names the panel is 16 * 48 + 20 = 788 wide and (40 /
        // 16 + 1) * 48 + 20 = 164 high; the added row holds the remainder of the division.
        panel->resize(perRow * 48 + 20, (int(names.size()) / perRow + 1) * 48 + 20);
        panel->show();
        QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is filled before the icons are blended over
        // it.
        image.fill(QColor(0xFF101010));
        QPainter painter(&image);
        // The remainder gives the column and the quotient the row: icon 17 lands in column 1, row
        // 1, at 58, 58. The 36 px box leaves 12 px between neighbours.
        for (int i = 0; i < names.size(); ++i)
            corvane::IconFont::paint(
                painter, QRectF(10 + (i % perRow) * 48, 10 + (i / perRow) * 48, 36, 36), names[i], Qt::white);
        // Ends painting before the image is read for saving.
        painter.end();
        image.save(outDir + QStringLiteral("/icons.png"));
        std::printf("%s\n", qPrintable(outDir + QStringLiteral("/icons.png")));
    }
    {
        std::unique_ptr<QWidget> panel(blackPanel());
        panel->resize(500, 300);
        auto *html = new corvane::HtmlView(panel.get());
        html->setGeometry(panel->rect().adjusted(5, 5, -5, -5));
        // The panel is nearly black, so the style turns the text white to keep it readable.
        html->setStyleOverride(QStringLiteral("* { color: white; font-size: medium; }"));
        html->setHtmlText(QStringLiteral("<h2>Privacy policy</h2><p>We store <b>nothing</b> beyond your "
                                         "preferences.</p><ul><li>No tracking</li><li>No sharing</li></ul>"));
        panel->show();
        save(*panel, QStringLiteral("html_view"));
    }
    return 0;
}
