// A new document in the HTML view is cut into records, classified, repaired and linked into
// its tree on every Text assignment: 32,000 characters with about 3,000 tags (paragraphs,
// bold and linked words, font changes and tables). Target: under 30 ms per assignment.
// The layout pass lays out and draws the whole page again on every hover change: one pass
// over the same page, 800 pixels wide. Target: under 40 ms per pass. Tables take a measuring
// and a painting pass: both over a page of five tables of 20 rows by 17 cells. Target: under
// 30 ms for the two.
// The view itself takes a new text with its whole Refresh (parse, three passes, scroll bars)
// in an 800 x 600 view with both bars. Target: under 150 ms.
// A move of the pointer over a link of that page draws the whole page again in the hover
// colour, on every move. Target: under 30 ms per move.
// Side by side on the same page and view size, shown and painted: the view's new text with
// its refresh and a paint of the view port against QTextBrowser's setHtml, its layout to the
// end (the scroll range) and a paint of its view port. Target: the view at or below the
// browser. A hostile page of 49 characters (a 30000 x 30000 table) and 2 MB of "<" are
// shown too. Target: the table under 5 ms, the brackets under 100 ms (the 22 replacements of
// the Text assignment run over all 2 MB).
//   build/bench/html_bench
#include "QtBenchmarkMain.h"

#include <controls/TWXHTML.h>
#include <controls/html/HtmlEngine.h>
#include <controls/html/HtmlLayout.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBrowser>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString sampleDocument()
{
    QString text = u"<HTML><HEAD><TITLE>Notes</TITLE></HEAD><BODY BGCOLOR=#FFFFF0>"_s;
    for (int row = 0; text.size() < 32000; ++row) {
        text += u"<P>Meeting %1 with <B>Anna</B> &amp; <A HREF=\"memo:%1\">minutes</A>, "
                u"<FONT COLOR=navy SIZE=+1>budget</FONT> <I>now</I><BR>"_s.arg(row);
        if (row % 10 == 0)
            text += u"<TABLE BORDER=1 WIDTH=80%><TR><TD>a<TD WIDTH=50%>b</TABLE>"_s;
    }
    text += u"</BODY></HTML>"_s;
    return text;
}

void BM_ParseDocument(benchmark::State &state)
{
    const QString document = sampleDocument();
    qx::html::HtmlEngine engine;
    engine.EnableAnchors = true;
    for (auto _ : state) {
        engine.setText(document);
        benchmark::DoNotOptimize(engine.mintElemCount());
    }
    state.counters["records"] = engine.mintElemCount();
    state.counters["tags"] = double(std::count_if(engine.mElements().cbegin(),
                                                  engine.mElements().cend(),
                                                  [](const auto &rec) { return rec.blnIsTag; }));
    state.counters["characters"] = double(document.size());
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_LayoutPage(benchmark::State &state)
{
    qx::html::HtmlEngine engine;
    engine.DefaultFontName = u"DejaVu Sans"_s;
    engine.EnableAnchors = true;
    engine.setText(sampleDocument());
    qx::html::DrawSurface surface({800, 1200});
    qx::html::LayoutSettings settings;
    settings.ViewPort = {800, 1200};
    qx::html::HtmlLayout layout(engine, surface, settings);
    for (auto _ : state) {
        layout.mLayoutDocument(false);
        benchmark::DoNotOptimize(layout.mlngDocHeight);
    }
    state.counters["height"] = layout.mlngDocHeight;
}
BENCHMARK(BM_LayoutPage)->Unit(benchmark::kMillisecond);

void BM_LayoutTables(benchmark::State &state)
{
    QString page;
    for (int table = 0; table < 5; ++table) {
        page += u"<P>Table %1</P><TABLE BORDER=1 BGCOLOR=#F0F0F0>"_s.arg(table + 1);
        for (int row = 0; row < 20; ++row) {
            page += u"<TR>"_s;
            for (int cell = 0; cell < 17; ++cell)
                page += u"<TD>%1</TD>"_s.arg(row * 17 + cell);
            page += u"</TR>"_s;
        }
        page += u"</TABLE>"_s;
    }
    qx::html::HtmlEngine engine;
    engine.DefaultFontName = u"DejaVu Sans"_s;
    engine.setText(page);
    qx::html::DrawSurface surface({800, 1200});
    qx::html::LayoutSettings settings;
    settings.ViewPort = {800, 1200};
    qx::html::HtmlLayout layout(engine, surface, settings);
    for (auto _ : state) {
        layout.mLayoutDocument(false);
        layout.mLayoutDocument(true);
        benchmark::DoNotOptimize(layout.mlngDocHeight);
    }
    state.counters["height"] = layout.mlngDocHeight;
}
BENCHMARK(BM_LayoutTables)->Unit(benchmark::kMillisecond);

void BM_ViewTextAndRefresh(benchmark::State &state)
{
    const QString document = sampleDocument();
    qx::TWXHTML view;
    view.setDefaultFontName(u"DejaVu Sans"_s);
    view.setEnableAnchors(true);
    view.setEnableScroll(qx::TWXHTML::Beide);
    view.resize(800, 600);
    for (auto _ : state) {
        view.setText(document);
        benchmark::DoNotOptimize(view.mlngDocHeight());
    }
    state.counters["height"] = view.mlngDocHeight();
    state.counters["characters"] = double(document.size());
}
BENCHMARK(BM_ViewTextAndRefresh)->Unit(benchmark::kMillisecond);

void BM_HoverMove(benchmark::State &state)
{
    qx::TWXHTML view;
    view.setDefaultFontName(u"DejaVu Sans"_s);
    view.setEnabled(true);
    view.setEnableAnchors(true);
    view.setHoverEnabled(true);
    view.setEnableScroll(qx::TWXHTML::Beide);
    view.resize(800, 600);
    view.setText(sampleDocument());
    QPointF over;
    for (const qx::html::tHtmlElement &rec : view.engine().mElements()) {
        if (rec.lngTagCode == qx::html::Anchor && !rec.strHref.isEmpty()) {
            over = QPointF((rec.lngLeft + rec.lngRight) / 2.0, (rec.lngTop + rec.lngBottom) / 2.0);
            break;
        }
    }
    QWidget *port = view.picViewPort();
    for (auto _ : state) {
        QMouseEvent move(QEvent::MouseMove, over, over, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        benchmark::DoNotOptimize(view.mintHoverIdx());
    }
    if (view.mintHoverIdx() == 0)
        state.SkipWithError("the move hovered no link");
    state.counters["characters"] = double(view.Text().size());
}
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMillisecond);

constexpr QSize ShownPage{800, 600};

void paintViewPort(QWidget *port, QImage &screen)
{
    QPainter painter(&screen);
    port->render(&painter);
}

void showInView(benchmark::State &state, const QString &document)
{
    qx::TWXHTML view;
    view.setDefaultFontName(u"DejaVu Sans"_s);
    view.setEnableAnchors(true);
    view.setEnableScroll(qx::TWXHTML::Beide);
    view.resize(ShownPage);
    view.show();
    QImage screen(ShownPage, QImage::Format_RGB32);
    for (auto _ : state) {
        view.setText(document);
        paintViewPort(view.picViewPort(), screen);
        benchmark::DoNotOptimize(view.mlngDocHeight());
    }
    state.counters["height"] = view.mlngDocHeight();
    state.counters["characters"] = double(document.size());
}

void BM_SamePage_View(benchmark::State &state)
{
    showInView(state, sampleDocument());
}
BENCHMARK(BM_SamePage_View)->Unit(benchmark::kMillisecond);

void BM_SamePage_QTextBrowser(benchmark::State &state)
{
    const QString document = sampleDocument();
    QTextBrowser browser;
    browser.document()->setDefaultFont(QFont(u"DejaVu Sans"_s, 10));
    browser.resize(ShownPage);
    browser.show();
    QImage screen(ShownPage, QImage::Format_RGB32);
    for (auto _ : state) {
        browser.setHtml(document);
        benchmark::DoNotOptimize(browser.document()->documentLayout()->documentSize());
        paintViewPort(browser.viewport(), screen);
    }
    state.counters["height"] = browser.document()->documentLayout()->documentSize().height();
    state.counters["characters"] = double(document.size());
}
BENCHMARK(BM_SamePage_QTextBrowser)->Unit(benchmark::kMillisecond);

void BM_HugeTablePage(benchmark::State &state)
{
    showInView(state, u"<TABLE WIDTH=30000 HEIGHT=30000><TR><TD>x</TD></TR></TABLE>"_s);
}
BENCHMARK(BM_HugeTablePage)->Unit(benchmark::kMillisecond);

void BM_OpeningBrackets(benchmark::State &state)
{
    showInView(state, QString(2'000'000, u'<'));
}
BENCHMARK(BM_OpeningBrackets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
