/*
 * Runs the version check on a repeating timer and turns its result into a link that is shown or
 * hidden. Switch starts or stops the timer, each tick runs the check and emits linkChanged, and a
 * label joined through attach_link follows that signal and sends its clicks back.
 */
#include "core/UUpdateTimer.h"

#include "core/UComon.h"
#include "core/UVersionCheck.h"
#include "platform/Browser.h"

#include <QLabel>

TUpdateTimer::TUpdateTimer(QObject* parent) : TUpdateTimer(nullptr, parent) {}

TUpdateTimer::TUpdateTimer(QTimer* timer, QObject* parent)
    : QObject(parent), Timer_Update(timer ? timer : new QTimer(this)),
      check_([] { return tx::version::Check_Version(); })
{
    Timer_Update->stop();
    Timer_Update->setInterval(First_Interval_ms);
    Timer_Update->setSingleShot(false);
    connect(Timer_Update, &QTimer::timeout, this, &TUpdateTimer::Timer_UpdateTimer);
}

void TUpdateTimer::Switch(bool enable_internet, bool enable_update)
{
    if (enable_internet && enable_update) {
        // QTimer::start() on a running timer would begin the interval again and put off the
        // pending check.
        if (!Timer_Update->isActive())
            Timer_Update->start();
    } else {
        Timer_Update->stop();
    }
}

void TUpdateTimer::Timer_UpdateTimer()
{
    // The timer rests during the check, so the two hours count from its end.
    Timer_Update->stop();
    const bool newer = check_ ? check_() : false;
    if (newer) {
        const std::string address = tx::version::download_page_url(tx::version::maker_web_server(), Product_Type);
        link_caption_ = QString::fromStdString(tx::version::link_markup(address, Lang(19)));
        link_visible_ = true;
    } else {
        link_visible_ = false;
    }
    emit linkChanged(link_visible_, link_caption_);
    Timer_Update->setInterval(Repeat_Interval_ms);
    Timer_Update->start();
}

void TUpdateTimer::LL_UpdateLinkClick(const QString& link)
{
    if (!link.isEmpty())
        tx::url_opener().open(link.toStdString());
}

void TUpdateTimer::attach_link(QLabel* label)
{
    label->setTextFormat(Qt::RichText);
    // With external links on, QLabel would open the address itself and not emit linkActivated.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(label, &QLabel::linkActivated, this, &TUpdateTimer::LL_UpdateLinkClick);
    // The label is the context object, so Qt drops this connection when it is destroyed.
    connect(this, &TUpdateTimer::linkChanged, label, [label](bool visible, const QString& caption) {
        if (visible)
            label->setText(caption);
        label->setVisible(visible);
    });
}
