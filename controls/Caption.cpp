/*
 * Edits a control's markup in a dialog and writes it back through Qt properties looked up by name.
 * Choosing the controls loads the first one's text into the box. A change to the box raises the
 * changed flag, which enables Apply. Apply and a changed OK tidy the colour tags, store the text
 * and only then lower the flag. The control pointers are guarded, so a first control destroyed
 * while the dialog is open is neither read nor written.
 */
#include "Caption.h"

#include <platform/runtime/DataText.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// At 15 twips a pixel the text box's 7380 by 6495 twips become 492 by 433 pixels.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(platform::twipsToPixels(left),
                 platform::twipsToPixels(top),
                 platform::twipsToPixels(width),
                 platform::twipsToPixels(height));
}

// The control must not be null. A property the object lacks reads as an invalid QVariant, which
// counts as no match.
bool isHtmlControl(const QObject *control)
{
    const QVariant caption = control->property("Caption");
    return caption.isValid() && caption.toString() == Caption::HtmlControlMarker;
}

} // namespace

Caption::Caption(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"Caption"_s);
    setWindowTitle(u"Caption"_s);
    // Has to come first, because the legend below is written into a label that is created here.
    createControls();
    // The page starts with its legend.
    QString shown = TagLegend();
    shown.replace(u'\r', u'\n');
    platform::setPlainText(*lblAnleitung, shown);
}

Caption::~Caption() = default;

void Caption::createControls()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"page"_s);
    page->setFixedSize(platform::twipsToPixels(PageWidthTwips),
                       platform::twipsToPixels(PageHeightTwips));

    txtCaption = new QPlainTextEdit(page);
    txtCaption->setObjectName(u"txtCaption"_s);
    txtCaption->setGeometry(twipsRect(0, 0, 7380, 6495));
    txtCaption->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCaption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCaption->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next widget instead of entering a tab character.
    txtCaption->setTabChangesFocus(true);
    txtCaption->installEventFilter(this);
    // The slot reaches m_buttons through setChanged, so the box must stay without text until the
    // buttons exist.
    connect(txtCaption, &QPlainTextEdit::textChanged, this, &Caption::txtCaption_Change);

    Label1 = new QLabel(page);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(twipsRect(7440, 135, 1215, 255));
    platform::setPlainText(*Label1, u"usable Tags:"_s);
    QFont headFont(u"MS Sans Serif"_s);
    headFont.setPointSizeF(8.25);
    headFont.setBold(true);
    headFont.setUnderline(true);
    Label1->setFont(headFont);
    QPalette headPalette = Label1->palette();
    // The number in the trailing comment carries blue in its highest colour byte, so 0x80 there is
    // the blue part and red and green are 0.
    headPalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80)); // 0x00800000
    Label1->setPalette(headPalette);

    lblAnleitung = new QLabel(page);
    lblAnleitung->setObjectName(u"lblAnleitung"_s);
    lblAnleitung->setGeometry(twipsRect(7425, 450, 2460, 3240));
    lblAnleitung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAnleitung->setWordWrap(true);
    QFont legendFont(u"Arial"_s);
    legendFont.setPointSizeF(6.75);
    legendFont.setBold(true);
    lblAnleitung->setFont(legendFont);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                             | QDialogButtonBox::Apply,
                                     this);
    m_buttons->setObjectName(u"buttons"_s);
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &Caption::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &Caption::reject);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] {
        // Storing the tidied text fires textChanged and raises the flag again, so the flag is
        // cleared afterwards.
        ApplyChanges();
        setChanged(false);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString Caption::TagLegend()
{
    const QChar cr(13);
    const QString paragraph = QString(cr) + cr;
    return u"<b> + </b>  = Bold"_s + paragraph + u"<i> + </i>    = Italic"_s + paragraph
           + u"<u> + </u>  = Underline"_s + paragraph + u"<s> + </s>   = Strike"_s + paragraph
           + u"<br>           = BreakLine"_s + paragraph + u"<c[*Color]> + </c> = TextColor"_s + cr
           + u"     *Farbe als Dezimalzahl in der Schreibweise des Hosts"_s;
}

QList<QObject *> Caption::SelectedControls() const
{
    QList<QObject *> controls;
    for (const QPointer<QObject> &control : m_SelectedControls) {
        // A destroyed control leaves a null pointer behind, so the result can be shorter than the
        // list that was set.
        if (control)
            controls.append(control.data());
    }
    return controls;
}

void Caption::setSelectedControls(const QList<QObject *> &controls)
{
    m_SelectedControls.clear();
    for (QObject *control : controls)
        m_SelectedControls.append(control);
    SelectionChanged();
}

void Caption::setChanged(bool changed)
{
    m_Changed = changed;
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(changed);
}

void Caption::SelectionChanged()
{
    // A control without the property leaves the text box as it is.
    if (m_SelectedControls.isEmpty() || !m_SelectedControls.first())
        return;
    QObject *control = m_SelectedControls.first();
    if (isHtmlControl(control)) {
        // The Caption of this control holds just the marker, so its markup is read from Text.
        const QVariant text = control->property("Text");
        if (text.isValid())
            txtCaption->setPlainText(text.toString());
        txtCaption->resize(platform::twipsToPixels(WideTextWidthTwips), txtCaption->height());
        return;
    }
    const QVariant caption = control->property("Caption");
    if (caption.isValid())
        txtCaption->setPlainText(caption.toString());
}

// textChanged fires for text set by code as well as for typing, so loading a control passes here
// too.
void Caption::txtCaption_Change()
{
    setChanged(true);
}

// The capital H must be in place first, since the later steps search for it in that case only. For
// example "<c&h0000FF&>" becomes "<c&H0000FF&>", and the pass for four zeros leaves "<c&HFF&>".
// Black, "<c&H000000&>", loses all six zeros in one pass and ends as "<c&H0&>".
QString Caption::TidyColorTags(const QString &markup)
{
    QString text = markup;
    text.replace(u"<c&h"_s, u"<c&H"_s, Qt::CaseSensitive);
    // Longest run first: seven passes take out up to 28 leading zeros.
    for (int zeros = 7; zeros >= 1; --zeros)
        text.replace(u"<c&H"_s + QString(zeros, u'0'), u"<c&H"_s, Qt::CaseSensitive);
    // A number that lost all its digits gets its zero back.
    text.replace(u"<c&H&"_s, u"<c&H0&"_s, Qt::CaseSensitive);
    return text;
}

void Caption::ApplyChanges()
{
    txtCaption->setPlainText(TidyColorTags(txtCaption->toPlainText()));
    if (m_SelectedControls.isEmpty() || !m_SelectedControls.first())
        return;
    QObject *control = m_SelectedControls.first();
    // setProperty with an undeclared name would create a dynamic property, so the meta-object is
    // asked first.
    const char *name = isHtmlControl(control) ? "Text" : "Caption";
    // A control without that property gets none added.
    if (control->metaObject()->indexOfProperty(name) >= 0)
        control->setProperty(name, txtCaption->toPlainText());
}

// OK without a pending change closes the dialog and leaves the control alone. Cancel does not come
// through here, so edits not yet applied are dropped.
void Caption::accept()
{
    if (m_Changed) {
        ApplyChanges();
        setChanged(false);
    }
    QDialog::accept();
}

bool Caption::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCaption && event->type() == QEvent::KeyPress) {
        // Enter gives the text box a line feed, the line break the markup keeps.
        const auto *key = static_cast<QKeyEvent *>(event);
        // The Return key carries a carriage return as its text. Returning true keeps the box from
        // adding its own line break as well.
        if (key->text() == QString(QChar(13))) {
            txtCaption->insertPlainText(QString(QChar(10)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qx
