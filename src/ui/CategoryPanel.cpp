/*
 * Draws collapsible panels and stacks them in a vertically scrolling area. A left click on a
 * header flips that panel's collapsed state, which hides or shows its client and makes the group
 * restack. Changes of height, order, visibility or viewport size all end in relayout, which
 * positions the panels and sizes the content, and so sets the scroll range. A panel keeps its full
 * height while collapsed, so expanding restores it.
 */
#include "ui/CategoryPanel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace tx::ui {

namespace {
const QColor Header_Text(96, 96, 96);
const QColor Header_Back(236, 234, 220);
const QColor Header_Line(200, 198, 184);

QFont header_font(const QWidget* w)
{
    QFont f = w->font();
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}
} // namespace

// ------------------------------------------------------------------ panel

CategoryPanel::CategoryPanel(CategoryPanelGroup* group, const QString& name)
    : QFrame(nullptr), group_(group), client_(new QWidget(this))
{
    setObjectName(name);
    client_->setObjectName(name + QStringLiteral("_Client"));
    client_->setAutoFillBackground(false);
    client_->move(0, Header_Height);
    setAttribute(Qt::WA_StyledBackground, false);
}

void CategoryPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    update(headerRect());
}

// Heights below the header's are raised to it: 10 becomes 24, leaving a client of height 0. The
// client is resized here directly because a collapsed panel keeps its 24-pixel geometry, so no
// resize event would do it.
void CategoryPanel::setPanelHeight(int height)
{
    height = std::max(height, static_cast<int>(Header_Height));
    if (height == height_)
        return;
    height_ = height;
    client_->resize(width(), height_ - Header_Height);
    if (group_)
        group_->relayout();
}

void CategoryPanel::setCollapsed(bool collapsed)
{
    if (collapsed == collapsed_)
        return;
    collapsed_ = collapsed;
    client_->setVisible(!collapsed_);
    if (group_)
        group_->relayout();
    // A panel whose full height is just the header keeps its size when toggled, so the chevron
    // needs its own repaint.
    update(headerRect());
    emit collapsedChanged(collapsed_);
}

void CategoryPanel::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // The height comes from height_, not from the widget, which is only 24 pixels tall while
    // collapsed.
    client_->resize(width(), std::max(0, height_ - Header_Height));
}

void CategoryPanel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && headerRect().contains(e->position().toPoint())) {
        setCollapsed(!collapsed_);
        e->accept();
        return;
    }
    QFrame::mousePressEvent(e);
}

void CategoryPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect h = headerRect();
    p.fillRect(h, Header_Back);
    p.setPen(Header_Line);
    p.drawLine(h.bottomLeft(), h.bottomRight());

    // The chevron: pointing up while expanded, down while collapsed.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Header_Text, 2);
    p.setPen(pen);
    // For a panel 200 wide, right() is 199, so the chevron is centred at x 183, y 11 and spans x
    // 178 to 188; the caption's 34-pixel right margin keeps clear of it.
    const int cx = h.right() - 16, cy = h.center().y();
    QPainterPath chevron;
    if (collapsed_) {
        chevron.moveTo(cx - 5, cy - 2);
        chevron.lineTo(cx, cy + 3);
        chevron.lineTo(cx + 5, cy - 2);
    } else {
        chevron.moveTo(cx - 5, cy + 3);
        chevron.lineTo(cx, cy - 2);
        chevron.lineTo(cx + 5, cy + 3);
    }
    p.drawPath(chevron);

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(header_font(this));
    p.setPen(Header_Text);
    p.drawText(h.adjusted(8, 0, -34, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

// ------------------------------------------------------------------ group

CategoryPanelGroup::CategoryPanelGroup(QWidget* parent) : QScrollArea(parent), content_(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // relayout sizes the content itself; a resizable widget would be stretched to the viewport.
    setWidgetResizable(false);
    verticalScrollBar()->setTracking(true);
    verticalScrollBar()->setSingleStep(CategoryPanel::Header_Height);
    content_->setObjectName(QStringLiteral("CategoryPanelGroup_Content"));
    setWidget(content_);
    viewport()->setAutoFillBackground(false);
    // This must follow setWidget, which turns the content's background filling on.
    content_->setAutoFillBackground(false);
}

CategoryPanel* CategoryPanelGroup::addPanel(const QString& name)
{
    auto* panel = new CategoryPanel(this, name);
    panel->setParent(content_);
    panel->installEventFilter(this);
    order_.push_back(panel);
    relayout();
    return panel;
}

// Panels foreign to the group and repeats are skipped, and panels left out are appended, so none
// is lost: with A, B, C in the group, the order C, X, C gives C, A, B.
void CategoryPanelGroup::setOrder(const std::vector<CategoryPanel*>& order)
{
    std::vector<CategoryPanel*> next;
    for (CategoryPanel* p : order)
        if (std::find(order_.begin(), order_.end(), p) != order_.end() &&
            std::find(next.begin(), next.end(), p) == next.end())
            next.push_back(p);
    for (CategoryPanel* p : order_)
        if (std::find(next.begin(), next.end(), p) == next.end())
            next.push_back(p);
    order_ = std::move(next);
    relayout();
}

// Three panels, 100 pixels, collapsed and 60 pixels, start at 0, 100 and 124, and the content
// becomes 184 tall.
void CategoryPanelGroup::relayout()
{
    const int width = viewport()->width();
    int top = 0;
    for (CategoryPanel* p : order_) {
        // isHidden looks at the panel's own state, so panels are stacked even before the group is
        // on screen.
        if (p->isHidden())
            continue;
        const int h = p->isCollapsed() ? CategoryPanel::Header_Height : p->panelHeight();
        p->setGeometry(0, top, width, h);
        top += h;
    }
    content_->resize(width, top);
}

void CategoryPanelGroup::scrollLine(bool up)
{
    verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
}

bool CategoryPanelGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        if (std::find(order_.begin(), order_.end(), watched) != order_.end())
            relayout();
    }
    // The base class watches the content widget through this same filter, so events are passed on.
    return QScrollArea::eventFilter(watched, event);
}

bool CategoryPanelGroup::viewportEvent(QEvent* event)
{
    const bool r = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        relayout();
    return r;
}

void CategoryPanelGroup::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    relayout();
}

} // namespace tx::ui
