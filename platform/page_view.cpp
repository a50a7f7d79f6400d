#include "platform/page_view.h"

#include "platform/page_document.h"

#include <QPainter>
#include <QScrollBar>

class TPageView::Canvas : public QWidget
{
public:
    explicit Canvas(TPageView *view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (m_view->m_doc)
            m_view->m_doc->paintPage(p, m_view->m_page, QRectF(rect()).adjusted(4, 4, -4, -4));
    }

private:
    TPageView *m_view;
};

TPageView::TPageView(QWidget *parent) : QScrollArea(parent), m_canvas(new Canvas(this))
{
    setWidget(m_canvas);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
}

void TPageView::setDocument(const PageDocument *doc)
{
    m_doc = doc;
    refresh();
}

void TPageView::setCurrentPage(int page)
{
    m_page = page;
    verticalScrollBar()->setValue(0);
    m_canvas->update();
}

void TPageView::refresh()
{
    fit();
    m_canvas->update();
}

void TPageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fit();
}

void TPageView::fit()
{
    const int width = qMax(viewport()->width(), 50);
    qreal ratio = 1.414;
    if (m_doc && m_doc->paperSize().width() > 0)
        ratio = m_doc->paperSize().height() / m_doc->paperSize().width();
    m_canvas->resize(width, qRound((width - 8) * ratio) + 8);
}
