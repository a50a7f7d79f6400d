#pragma once
#include <QScrollArea>

class PageDocument;

// A print preview: one page of a PageDocument on white paper, fitted to the
// width of the view, whatever the visual style.
class TPageView : public QScrollArea
{
    Q_OBJECT
public:
    explicit TPageView(QWidget *parent = nullptr);

    void setDocument(const PageDocument *doc);
    // Shows a page (from 0); out-of-range pages show nothing.
    void setCurrentPage(int page);
    int currentPage() const { return m_page; }
    // Call after the document's pages changed.
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    class Canvas;
    Canvas *m_canvas;
    const PageDocument *m_doc = nullptr;
    int m_page = 0;
};
