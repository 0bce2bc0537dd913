// The front of the rules: each command handed to the rules, which carry it out.
#include "core/game.h"

#include "core/rules.h"

namespace trombix {

Game::Game(MachineView& view, Effects& snd) : rules_(std::make_unique<Rules>(view, snd)) {}
// Defined here, where Rules is a complete type, as deleting it through the unique_ptr needs.
Game::~Game() = default;

const Machine& Game::state() const { return rules_->state(); }
void Game::arrange(const Machine& position) { rules_->arrange(position); }

void Game::druck(LeverPoint lp) { rules_->druck(lp); }
void Game::leverhover(bool leftheld, LeverPoint lp) { rules_->leverhover(leftheld, lp); }
void Game::mkursor(LeverPoint lp) { rules_->mkursor(lp); }
void Game::feltpress(bool left) { rules_->feltpress(left); }
bool Game::pressmoves(bool on_background, bool on_lever, LeverPoint lp) const {
  return rules_->pressmoves(on_background, on_lever, lp);
}
bool Game::alle() const { return rules_->alle(); }
void Game::makestrips() { rules_->makestrips(); }
void Game::reeltick(int k) { rules_->reeltick(k); }
void Game::stoppress(int k) { rules_->stoppress(k); }
void Game::stoprelease(int k) { rules_->stoprelease(k); }
void Game::autostop() { rules_->autostop(); }
void Game::pick(bool left, int y) { rules_->pick(left, y); }
void Game::fruitmove(bool leftheld) { rules_->fruitmove(leftheld); }
void Game::drop(bool left) { rules_->drop(left); }
void Game::paletteup() { rules_->paletteup(); }
void Game::palettedown() { rules_->palettedown(); }
bool Game::makesumme(std::int32_t v) { return rules_->makesumme(v); }
void Game::startick() { rules_->startick(); }
// When wincount reaches 15, the effect timer stops and the list opens for entering.
void Game::winstep() { rules_->winstep(); }
// A tick at 3,600,000 ms shows 01:00:00 and starts the loss; with the balance at the goal it does
// neither.
void Game::makezeit() { rules_->makezeit(); }
void Game::restart() { rules_->restart(); }
void Game::restartpress() { rules_->restartpress(); }
// The palette is greyed before the list opens, so listopened() saves greyed as true and
// listclosed() knows to lift it.
void Game::showlist() { rules_->showlist(); }
void Game::listopened(ListState how) { rules_->listopened(how); }
// Gives back what listopened() saved, so it must follow that call.
void Game::listclosed() { rules_->listclosed(); }
// Also sets the saved badge flag, so listclosed() shows the badge even where listopened() found
// none.
void Game::entrystored() { rules_->entrystored(); }
// The ninth blink stops the timer and leaves the badge shown, whichever way the toggling ended.
void Game::badgeblink() { rules_->badgeblink(); }
void Game::switchsound(bool on) { rules_->switchsound(on); }
void Game::takesound(bool on) { rules_->takesound(on); }
bool Game::closeallowed() const { return rules_->closeallowed(); }
void Game::close() { rules_->close(); }
void Game::focuslost() { rules_->focuslost(); }

}  // namespace trombix
