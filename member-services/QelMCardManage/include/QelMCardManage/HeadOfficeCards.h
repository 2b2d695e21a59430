#pragma once
// At a branch sharing cards, head office keeps the member data: card types
// and cards are made there, and a branch takes in each one it lacks, so that
// every card head office holds can be used at the branch. A card type comes
// with its rules (discounts, points, points into stored value, parameters);
// a card with its type where the branch lacks that too. Each is copied as
// head office holds it, into a branch that does not hold it (a card the
// branch holds is brought in line whole by HeadOfficeAlignment.h: by `sync`
// and the start, and by a window's search for it). A
// type the branch holds otherwise than head office (made there under the same
// code before it shared cards, or changed at head office since) takes head
// office's definition and rules.
//
//   auto in = QelMCardManage::HeadOfficeCards::bringIn();             // sync and the start: all that is lacking
//   QelMCardManage::HeadOfficeCards::takeIn({"5500000001"});          // a save of the card, first
//   QelMCardManage::HeadOfficeCards::takeInTyped("13800000000");      // a window's search: number, face number or mobile
//
// Nothing is read or written away from a branch sharing cards; none of them
// raises.
#include <cstdint>
#include <string>
#include <vector>

namespace QelMCardManage {

class HeadOfficeSession;

class HeadOfficeCards {
public:
    struct TakenIn {
        int32_t types = 0;        // card types taken in now
        int32_t typesInLine = 0;  // card types the shop held otherwise than head office, now as it holds them
        int32_t cards = 0;        // cards taken in now
        int32_t aligned = 0;      // cards the shop held otherwise than head office, now as it holds them
        std::string failure;      // why head office could not be read or the shop written ("" when it could)
    };

    // Every card type and every card head office holds that the shop lacks.
    static TakenIn bringIn();
    // The same on the connection of one sync's steps (HeadOfficeSession.h).
    static TakenIn bringIn(HeadOfficeSession& session);
    // The cards of these numbers that head office holds and the shop lacks.
    static TakenIn takeIn(const std::vector<std::string>& cards);
    // The cards head office holds under this card number, face number
    // (FCardFlowno) or mobile that the shop lacks: what a window's search
    // for the typed text would find at head office; and the shop's copies of
    // every card under the text, at the shop or at head office, brought in
    // line with head office's whole card (a card whose own data `sync` would
    // set aside stays for it to name).
    static TakenIn takeInTyped(const std::string& typed);
};

}  // namespace QelMCardManage
