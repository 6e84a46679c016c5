#pragma once
// Collapsible category panels stacked in a vertically scrolling group. A
// panel is a header (caption and an expand/collapse chevron) above a client
// area whose children sit at fixed pixel positions. The group stacks its
// visible panels from the top, in the order it is given, without gaps.
#include <QFrame>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <vector>

namespace tx::ui {

class CategoryPanelGroup;

class CategoryPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int Header_Height = 24;

    explicit CategoryPanel(CategoryPanelGroup* group, const QString& name = {});

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

    // The area the panel's controls are placed in (client coordinates).
    QWidget* client() const { return client_; }

    // The full height of the expanded panel, header included.
    void setPanelHeight(int height);
    int panelHeight() const { return height_; }

    bool isCollapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed);

    // The header's rectangle in panel coordinates (clicks there toggle).
    QRect headerRect() const { return {0, 0, width(), Header_Height}; }

signals:
    void collapsedChanged(bool collapsed);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    CategoryPanelGroup* group_;
    QWidget* client_;
    QString caption_;
    int height_ = Header_Height;
    bool collapsed_ = false;
};

class CategoryPanelGroup : public QScrollArea {
    Q_OBJECT
public:
    explicit CategoryPanelGroup(QWidget* parent = nullptr);

    // A new panel at the end of the order.
    CategoryPanel* addPanel(const QString& name);
    const std::vector<CategoryPanel*>& panels() const { return order_; }

    // The stacking order; panels not named keep their place after the named ones.
    void setOrder(const std::vector<CategoryPanel*>& order);

    // Stacks the visible panels from the top with their current heights.
    void relayout();

    // One line step up (true) or down, as the scroll bar's arrow buttons do.
    void scrollLine(bool up);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* content_;
    std::vector<CategoryPanel*> order_;
};

} // namespace tx::ui
