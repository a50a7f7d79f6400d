#include "core/grid/log_search.h"

#include "app/main_window.h"
#include "core/grid/calls_window.h"
#include "platform/guard.h"
#include "platform/string_grid.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace {

// Entering the search box empties it.
class ClearOnFocus : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            static_cast<QLineEdit *>(watched)->clear();
        return false;
    }
};

// The list shows four columns of calls, filled top to bottom.
class FourColumns : public QObject
{
public:
    explicit FourColumns(QListWidget *list)
        : QObject(list), m_list(list)
    {
        list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const int width = static_cast<QResizeEvent *>(event)->size().width();
            m_list->setGridSize(QSize(qMax(width / 4, 1), m_list->fontMetrics().height() + 4));
        }
        return false;
    }

private:
    QListWidget *m_list;
};

// Items as one line, vertically centred, no mnemonics, in the main window's list colour.
class SearchListDelegate : public QStyledItemDelegate
{
public:
    explicit SearchListDelegate(TForm1 *form)
        : QStyledItemDelegate(form), m_form(form)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        painter->setPen(m_form->colorlista);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
        painter->restore();
    }

private:
    TForm1 *m_form;
};

} // namespace

void connectSearchBox(TForm1 *form)
{
    form->Edit6->installEventFilter(new ClearOnFocus(form->Edit6));
    form->ListBox1->setItemDelegate(new SearchListDelegate(form));
    form->ListBox1->setFlow(QListView::TopToBottom);
    form->ListBox1->setWrapping(true);
    form->ListBox1->setResizeMode(QListView::Adjust);
    form->ListBox1->setUniformItemSizes(true);
    new FourColumns(form->ListBox1);
    onEvent(form->Edit6, &QLineEdit::textChanged, form, [form](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = form->Edit6->cursorPosition();
            form->Edit6->setText(upper);
            form->Edit6->setCursorPosition(cursor);
            return;
        }
        form->compruebabuscar(text);
    });
    onEvent(form->ListBox1, &QListWidget::itemDoubleClicked, form, [form] { form->ListBox1DblClick(); });
}

void TForm1::compruebabuscar(const QString &indi)
{
    ListBox1->clear();
    QString typed = indi;
    typed.remove(u' ');
    if (typed.size() < 2)
        return;
    const GridModel &grid = *StringGrid1->Model();
    QStringList found;
    for (int r = 1; r < grid.RowCount(); ++r) {
        const QStringView call = grid.CellView(1, r);
        if (call.startsWith(typed))
            found << call.toString();
    }
    ListBox1->addItems(found);
}

void TForm1::ListBox1DblClick()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    const QString call = item->text();
    const GridModel &grid = *StringGrid1->Model();
    for (int r = 1; r < grid.RowCount(); ++r) {
        if (grid.CellView(1, r).compare(call, Qt::CaseInsensitive) == 0) {
            StringGrid1->SetRow(r);
            break;
        }
    }
    Form17->muestraQSOs(call);
}
