#include "front/ui/DialogKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace kelvo::front {

namespace {

// cmdYes first: in the yes/no question cmdContinue is the cancel.
constexpr const char* kAccepting[] = {"cmdYes", "cmdOK", "cmdContinue", "cmdBack", "cmdFinalSave"};
constexpr const char* kCancelling[] = {"cmdCancel", "cmdExit", "btmExit"};

// The first of the named buttons the dialog shows enabled.
template <size_t N>
QAbstractButton* ShownButton(QDialog& dialog, const char* const (&names)[N])
{
    for (const char* name : names)
        if (auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name)))
            if (button->isVisibleTo(&dialog) && button->isEnabled())
                return button;
    return nullptr;
}

bool StopsTab(const QWidget& w)
{
    return (w.focusPolicy() & Qt::TabFocus) && !w.focusProxy();
}

void AddStops(QWidget& widget, std::vector<QWidget*>& order);

// The controls of a layout in reading order: a box's items in their order
// (a row starts at the reading edge), a grid's row by row, each row from
// its first column; a nested layout or a group of controls keeps its
// controls together.
void AddStops(QLayout& layout, std::vector<QWidget*>& order)
{
    std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    auto* grid = qobject_cast<QGridLayout*>(&layout);
    for (int i = 0; i < layout.count(); ++i) {
        int row = 0, column = i, rowSpan = 0, columnSpan = 0;
        if (grid)
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.push_back({{row, column}, layout.itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, item] : items) {
        if (QLayout* inner = item->layout())
            AddStops(*inner, order);
        else if (QWidget* w = item->widget())
            AddStops(*w, order);
    }
}

// A control, or the controls a container holds. Hidden ones take their
// place too: Tab passes them while they are hidden.
void AddStops(QWidget& widget, std::vector<QWidget*>& order)
{
    if (StopsTab(widget)) {
        order.push_back(&widget);
        return;
    }
    if (widget.layout())
        AddStops(*widget.layout(), order);
}

// A control where Enter means something of its own or nothing: a list, a
// tree or a table (which opens the item), a text shown to read.
bool InReadingControl(const QWidget* focus)
{
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
            return text->isReadOnly();
        if (const auto* text = qobject_cast<const QTextEdit*>(w))
            return text->isReadOnly();
        if (w->isWindow())
            break;
    }
    return false;
}

class DialogKeys final : public QObject {
public:
    explicit DialogKeys(QDialog& dialog) : QObject(&dialog), m_dialog(dialog) { dialog.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_dialog)
            return false;
        if (event->type() == QEvent::Show && !m_ordered) {
            m_ordered = true;
            std::vector<QWidget*> order;
            if (m_dialog.layout())
                AddStops(*m_dialog.layout(), order);
            for (size_t i = 1; i < order.size(); ++i)
                QWidget::setTabOrder(order[i - 1], order[i]);
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        QAbstractButton* button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on a command presses that command; in a list, a tree or
            // a text to read it stays theirs.
            QWidget* focus = m_dialog.focusWidget();
            if (auto* focused = qobject_cast<QAbstractButton*>(focus); focused && m_dialog.isAncestorOf(focused)) {
                focused->click();
                return true;
            }
            if (InReadingControl(focus))
                return false;
            button = ShownButton(m_dialog, kAccepting);
        } else if (key->key() == Qt::Key_Escape)
            button = ShownButton(m_dialog, kCancelling);
        if (!button)
            return false;
        button->click();
        return true;
    }

private:
    QDialog& m_dialog;
    bool m_ordered = false;
};

} // namespace

void AnswerKeys(QDialog& dialog)
{
    new DialogKeys(dialog);
}

} // namespace kelvo::front
