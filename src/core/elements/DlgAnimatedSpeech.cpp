// A piece of animated speech.
#include "core/elements/DlgAnimatedSpeech.h"

namespace RZ {
namespace Dialog {

// Ties the speech to kind AnimatedSpeech, which DlgElementManager::get builds for that kind.
DlgAnimatedSpeech::DlgAnimatedSpeech(const QString& text) : DlgElement(text) {}

bool DlgAnimatedSpeech::isType(ElementKind kind) const { return kind == ElementKind::AnimatedSpeech; }

// Only the empty token matches, so a path passes the speech without consuming any input word.
bool DlgAnimatedSpeech::match(const QString& token) { return token.isEmpty(); }

// The output is a Text item carrying the element's text as it stands.
OutputCommand DlgAnimatedSpeech::instantiate() { return OutputCommand(ItemType::Text, text); }

void DlgAnimatedSpeech::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                                    const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
