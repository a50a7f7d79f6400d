/*
 * Routes the digital window's key, focus, mouse and tooltip events to its handlers. Key presses
 * inside the window are handled first: F1 to F12 run macros, Escape runs BtnTXClick, and Enter in
 * a contact box or RichEdit1 adds the contact. Other events go by the watched object: Memo4, the
 * line edits, the two text views, then the macro and memory buttons. Every handler runs through
 * ejecuta. True is returned only where the widget itself must not also get the event.
 */
#include "radio/digital/digital_window.h"

#include "platform/guard.h"
#include "radio/digital/macro_editor_window.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {
// Focus moving inside the window counts; a window or menu taking it away and
// giving it back does not.
bool focoDelOperador(QEvent *event)
{
    // The static cast holds because this is only called for FocusIn or FocusOut.
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

template<class F>
void ejecuta(F f)
{
    guarded(std::move(f))();
}
} // namespace

bool TForm11::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Key presses to widgets outside this window pass through untouched.
        if (w && (w == this || isAncestorOf(w))) {
            const int tecla = static_cast<QKeyEvent *>(event)->key();
            if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F12) {
                // F1 gives macro 1 and F12 macro 12; Qt numbers these keys in a row. The key is
                // consumed, so the focused widget never sees it.
                ejecuta([this, tecla] { teclaMacro(tecla - Qt::Key_F1 + 1); });
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                ejecuta([this] { BtnTXClick(); });
                return true;
            }
            const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
            if (enter && (w == Edit2 || w == Edit3 || w == Edit4 || w == Edit5 || w == Edit6 || w == Edit7
                          || w == RichEdit1)) {
                ejecuta([this] { SpeedButton8Click(); });
                return true;
            }
        }
        // Every other key press reaches its widget; none of the checks below ever sees a key
        // press.
        return false;
    }
    // Only these types can lead to a handler; all others return here, before the mouse and focus
    // casts below.
    if (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut && tipo != QEvent::KeyRelease
        && tipo != QEvent::MouseButtonDblClick && tipo != QEvent::MouseButtonPress
        && tipo != QEvent::MouseButtonRelease && tipo != QEvent::ToolTip)
        return false;
    // Memo4 and its viewport get every listed type, and Memo4 still receives the event afterwards.
    if (watched == Memo4 || watched == Memo4->viewport()) {
        ejecuta([this, watched, event] { scannerEvent(watched, event); });
        return false;
    }

    if (auto *e = qobject_cast<QLineEdit *>(watched)) {
        // Focus moved by the operator into Edit2 clears the contact, and leaving Edit2 or Edit7
        // runs their exit handlers. A menu or a window switch does neither.
        if (tipo == QEvent::FocusIn && e == Edit2 && focoDelOperador(event))
            ejecuta([this] { Edit2Enter(); });
        else if (tipo == QEvent::FocusOut && focoDelOperador(event) && (e == Edit2 || e == Edit7))
            ejecuta([this, e] { e == Edit2 ? Edit2Exit() : Edit7Exit(); });
        else if (tipo == QEvent::KeyRelease && (e == Edit2 || e == Edit7))
            ejecuta([this, e] { e == Edit2 ? Edit2KeyUp() : Edit7KeyUp(); });
        return false;
    }

    for (QPlainTextEdit *t : {RichEdit1, RichEdit2}) {
        if (watched != t->viewport())
            continue;
        // Cast before the type is known, but button() is read only after the && has confirmed a
        // mouse event.
        auto *m = static_cast<QMouseEvent *>(event);
        if (tipo == QEvent::MouseButtonDblClick && m->button() == Qt::LeftButton) {
            // For RichEdit1 the word under the pointer is selected first, so RichEdit1DblClick
            // reads it as the selection.
            if (t == RichEdit1) {
                QTextCursor c = RichEdit1->cursorForPosition(m->position().toPoint());
                c.select(QTextCursor::WordUnderCursor);
                RichEdit1->setTextCursor(c);
            }
            // Consumed, so the viewport's own double-click handling does not run.
            ejecuta([this] { RichEdit1DblClick(); });
            return true;
        }
        if (tipo == QEvent::MouseButtonPress && m->button() == Qt::LeftButton)
            ejecuta([this] { RichEdit1Click(); });
        return false;
    }

    if (auto *b = qobject_cast<QPushButton *>(watched)) {
        for (int k = 1; k <= 12; ++k) {
            if (b != botonMacro(k))
                continue;
            // The tooltip is read from Form14's macro k each time it is asked for, so it always
            // shows that macro's current text.
            if (tipo == QEvent::ToolTip && Form14)
                b->setToolTip(Form14->macro(k)->toPlainText());
            // A right press goes to macroRightClick and is consumed; other presses reach the
            // button as usual.
            if (tipo == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                ejecuta([this, k] { macroRightClick(k); });
                return true;
            }
            return false;
        }
        for (int n = 1; n <= 6; ++n) {
            if (b != botonMemoria(n))
                continue;
            auto *m = static_cast<QMouseEvent *>(event);
            if (tipo == QEvent::MouseButtonPress && m->button() == Qt::RightButton) {
                // The right press only records which memory button it was and is consumed; the
                // right release then runs memoriaMouseUp at the global pointer position.
                m_memoriaRaton = n;
                return true;
            }
            if (tipo == QEvent::MouseButtonRelease && m->button() == Qt::RightButton) {
                const QPoint donde = m->globalPosition().toPoint();
                ejecuta([this, n, donde] { memoriaMouseUp(n, donde); });
                return true;
            }
            return false;
        }
    }
    return false;
}
