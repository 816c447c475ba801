/*
 * Builds the plain-text boxes the design dialogs use, and the keyword highlighting for SQL.
 * MakeEnglishBox and MakeFarsiBox share MakeBox's setup and then set a direction. The English box
 * also gets the system fixed-width font and a SqlHighlighter on its document. SetTextDirection
 * sets both the widget's layout direction and the document's default text option, so paragraphs
 * align to the matching side.
 */
#include "design/ui/DialogParts.h"

#include "front/Look.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCharFormat>

namespace kelvo::design {

namespace {

QPlainTextEdit* MakeBox(QWidget& window, const char* name, int lines)
{
    auto* box = new QPlainTextEdit(&window);
    box->setObjectName(QLatin1String(name));
    // Tab moves focus instead of inserting a tab character.
    box->setTabChangesFocus(true);
    // The minimum height fits the requested number of lines plus 12 pixels; e.g. 6 lines at a
    // spacing of 16 give 108.
    box->setMinimumHeight(box->fontMetrics().lineSpacing() * lines + 12);
    return box;
}

} // namespace

void SetTextDirection(QPlainTextEdit& box, Qt::LayoutDirection direction)
{
    box.setLayoutDirection(direction);
    // Paragraph direction and alignment come from the document's default text option, so the
    // option is copied, changed and set back.
    QTextOption option = box.document()->defaultTextOption();
    option.setTextDirection(direction);
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    box.document()->setDefaultTextOption(option);
}

QPlainTextEdit* MakeEnglishBox(QWidget& window, const char* name, int lines)
{
    QPlainTextEdit* box = MakeBox(window, name, lines);
    SetTextDirection(*box, Qt::LeftToRight);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The highlighter is parented to the document, which owns it and keeps it for the box's life.
    new SqlHighlighter(box->document());
    return box;
}

QPlainTextEdit* MakeFarsiBox(QWidget& window, const char* name, int lines)
{
    QPlainTextEdit* box = MakeBox(window, name, lines);
    SetTextDirection(*box, Qt::RightToLeft);
    return box;
}

void SqlHighlighter::highlightBlock(const QString& text)
{
    // Compiled once; the \b anchors colour only whole keywords, in any letter case.
    static const QRegularExpression keywords(
        QStringLiteral("\\b(select|distinct|from|where|group|order|by|as|and|or|not|in|is|null|like|asc|desc|"
                       "count|sum|max|min|avg|stdev|var|exec|execute|top|on|join|inner|left|outer|case|when|"
                       "then|else|end|between|exists)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QTextCharFormat format;
    format.setForeground(QColor(0x1f, 0x3f, 0xbf));
    format.setFontWeight(QFont::Bold);
    for (auto it = keywords.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), format);
    }
    // Persian words in the fixed-width font would show as isolated letters
    // spread over its cells: they take the windows' Persian font, which
    // joins them.
    static const QRegularExpression persian(
        QStringLiteral("[\\x{0600}-\\x{06FF}\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]+"
                       "(?:[ \\x{200C}]+[\\x{0600}-\\x{06FF}\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]+)*"));
    // The Persian format sets only the font family, and a run of Persian words joined by spaces or
    // zero-width non-joiners gets one range.
    QTextCharFormat persianFormat;
    persianFormat.setFontFamilies({front::PersianFontFamily()});
    for (auto it = persian.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), persianFormat);
    }
}

} // namespace kelvo::design
