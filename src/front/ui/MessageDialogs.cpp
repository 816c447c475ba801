/*
 * Builds the three message dialogs in code, all right to left, with object names that the dialog
 * key handling looks up. FormYesNo and FormMsg set a picture beside a wrapped plain text, above a
 * centred row of buttons. FormYesNo stores the answer of the clicked button before it closes.
 * FormError places its buttons between the message and a read-only details box, hides the box and
 * halves its height until cmdDetail doubles it back, and closes on its own keys, caught by a
 * filter on each child and by its own event override.
 */
#include "front/ui/MessageDialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace kelvo::front {

namespace {

QLabel* MakeText(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // mirrored: right in a right-to-left window
    // Plain text, so a message holding < or & shows as typed and is never taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(260);
    return label;
}

QLabel* MakePicture(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    // The icon comes from the parent's style, so the picture is that style's standard icon at 40
    // by 40.
    picture->setPixmap(parent->style()->standardIcon(icon).pixmap(40, 40));
    picture->setAlignment(Qt::AlignTop);
    return picture;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(80);
    return button;
}

void PrepareDialog(QDialog& dialog, const char* name)
{
    dialog.setObjectName(QLatin1String(name));
    dialog.setLayoutDirection(Qt::RightToLeft);
    // Drops the help button that Qt can add to a dialog's title bar.
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// Picture and text side by side (the picture on the right), buttons below.
QHBoxLayout* MessageRow(QLabel* picture, QLabel* text)
{
    auto* row = new QHBoxLayout;
    // Added first, so in a right-to-left dialog the picture sits at the right edge; the text takes
    // all the stretch.
    row->addWidget(picture);
    row->addWidget(text, 1);
    return row;
}

} // namespace

FormYesNo::FormYesNo(QWidget* parent) : QDialog(parent)
{
    PrepareDialog(*this, "FormYesNo");
    lblQuestion = MakeText(this, "lblQuestion");
    Image2 = MakePicture(this, "Image2", QStyle::SP_MessageBoxQuestion);
    cmdYes = MakeButton(this, "cmdYes", QStringLiteral("بلي"));
    cmdNo = MakeButton(this, "cmdNo", QStringLiteral("خير"));
    cmdContinue = MakeButton(this, "cmdContinue", QStringLiteral("انصراف"));

    // A stretch on each side keeps the buttons centred at any dialog width.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    buttons->addWidget(cmdContinue);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MessageRow(Image2, lblQuestion), 1);
    layout->addLayout(buttons);

    // Each button stores its answer before closing, so answer() tells No from Cancel even though
    // both reject the dialog.
    connect(cmdYes, &QPushButton::clicked, this, [this] { answerWith(YesNoAnswer::Yes); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { answerWith(YesNoAnswer::No); });
    connect(cmdContinue, &QPushButton::clicked, this, [this] { answerWith(YesNoAnswer::Cancel); });
    // As the default button, cmdYes answers Enter when no other button has the focus.
    cmdYes->setDefault(true);
}

void FormYesNo::setQuestion(const QString& question)
{
    lblQuestion->setText(question);
}

void FormYesNo::answerWith(YesNoAnswer answer)
{
    m_answer = answer;
    // Only Yes accepts; No and Cancel both reject, so a caller reads answer() rather than the exec
    // result.
    done(answer == YesNoAnswer::Yes ? Accepted : Rejected);
}

FormMsg::FormMsg(QWidget* parent) : QDialog(parent)
{
    PrepareDialog(*this, "FormMsg");
    lblMessage = MakeText(this, "lblMessage");
    Image1 = MakePicture(this, "Image1", QStyle::SP_MessageBoxInformation);
    cmdContinue = MakeButton(this, "cmdContinue", QStringLiteral("ادامه"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinue);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MessageRow(Image1, lblMessage), 1);
    layout->addLayout(buttons);

    connect(cmdContinue, &QPushButton::clicked, this, &QDialog::accept);
    cmdContinue->setDefault(true);
}

void FormMsg::setMessage(const QString& message)
{
    lblMessage->setText(message);
}

namespace {
const QString kDetailsShownCaption = QStringLiteral("جزييات <<");
const QString kDetailsHiddenCaption = QStringLiteral("جزييات >>");
} // namespace

FormError::FormError(QWidget* parent) : QDialog(parent)
{
    PrepareDialog(*this, "FormError");
    // A fixed title; presentError sets the report's caption after construction, which replaces it.
    setWindowTitle(QStringLiteral("بروز خطا"));
    lblError = MakeText(this, "lblError");
    txtError = new QPlainTextEdit(this);
    txtError->setObjectName(QStringLiteral("txtError"));
    txtError->setReadOnly(true);
    // The details are mostly a database's English text: each paragraph reads
    // in the direction of its own first letter.
    QTextOption direction = txtError->document()->defaultTextOption();
    direction.setTextDirection(Qt::LayoutDirectionAuto);
    txtError->document()->setDefaultTextOption(direction);
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("تاييد"));
    cmdDetail = MakeButton(this, "cmdDetail", kDetailsHiddenCaption);

    // cmdOK sits at the reading edge and cmdDetail at the far edge, with the stretch between them.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch(1);
    buttons->addWidget(cmdDetail);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblError, 1);
    layout->addLayout(buttons);
    // The details box comes last, below the buttons, and shares the spare height with the message.
    layout->addWidget(txtError, 1);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdDetail, &QPushButton::clicked, this, &FormError::toggleDetails);
    cmdOK->setDefault(true);

    // The dialog previews the keys of all its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // Designed with the details showing; loads with half the height.
    resize(kDesignWidth, kDesignHeight);
    // Example: the dialog is resized to 440 by 320, the box is hidden and the height fixed at 160;
    // a first toggle doubles it to 320, and a second halves it back to 160.
    txtError->hide();
    setHeight(kDesignHeight / 2);
}

void FormError::setMessage(const QString& message)
{
    lblError->setText(message);
}

void FormError::setDetails(const QString& details)
{
    txtError->setPlainText(details);
}

void FormError::toggleDetails()
{
    // The height is doubled or halved from the current value, not set from kDesignHeight, so a
    // show followed by a hide returns to the same height.
    m_detailsShown = !m_detailsShown;
    if (m_detailsShown) {
        txtError->show();
        setHeight(height() * 2);
        cmdDetail->setText(kDetailsShownCaption);
    } else {
        txtError->hide();
        setHeight(height() / 2);
        cmdDetail->setText(kDetailsHiddenCaption);
    }
}

void FormError::setHeight(int height)
{
    // Fixing both the minimum and maximum height keeps the user from changing it, while the width
    // stays free.
    setFixedHeight(height);
    resize(width(), height);
}

bool FormError::closesOnKey(const QKeyEvent& key) const
{
    // The keypad flag is masked off so that Enter on the number pad counts like Return.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (key.key() == Qt::Key_Escape)
        return true;
    if (enter && mods == Qt::ControlModifier)
        return true;
    if (key.key() == Qt::Key_X && mods == Qt::AltModifier)
        return true;
    if (enter && mods == Qt::NoModifier) {
        const QWidget* focused = QApplication::focusWidget();
        // A focused cmd button keeps Enter, so Enter on cmdDetail toggles the details instead of
        // closing; any other control, or none, closes the dialog.
        return !(focused && focused->objectName().startsWith(QLatin1String("cmd")));
    }
    return false;
}

bool FormError::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on every child, so these keys close the dialog before a focused control, such as
    // the details box, can use them.
    if (event->type() == QEvent::KeyPress && closesOnKey(*static_cast<QKeyEvent*>(event))) {
        accept();
        return true;
    }
    // Any other event goes on to QDialog's own filtering, unhandled here.
    return QDialog::eventFilter(watched, event);
}

bool FormError::event(QEvent* event)
{
    // Keys that reach the dialog itself (no control focused).
    if (event->type() == QEvent::KeyPress && closesOnKey(*static_cast<QKeyEvent*>(event))) {
        accept();
        return true;
    }
    // Each time the dialog becomes active again, cmdOK takes the focus; the event still goes on to
    // QDialog.
    if (event->type() == QEvent::WindowActivate)
        cmdOK->setFocus(Qt::ActiveWindowFocusReason);
    return QDialog::event(event);
}

void FormError::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set after the base show handling, so cmdOK holds the focus when the dialog first appears.
    cmdOK->setFocus(Qt::OtherFocusReason);
}

} // namespace kelvo::front
