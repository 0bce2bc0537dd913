// Bookings and what a finished spin pays: the combination first, then the side bets, each
// with its stars, intermediate sum and roll.
#include "core/format.h"
#include "core/payout.h"
#include "core/rules.h"

namespace trombix {

bool Rules::makesumme(std::int32_t v) {
  bool result = false;
  if (over()) return false;
  if (v == kRedrawOnly) v = 0;
  const std::string oldtext = formatamount(m.balance);
  m.balance =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(m.balance) + static_cast<std::uint32_t>(v));
  const std::string newtext = formatamount(m.balance);
  if (v == 0) {
    view_.showbalance(oldtext, newtext);
  } else {
    // The roll's sound, when the lever is up or the spin is being evaluated.
    if (!m.leverdown || m.spindone) snd_.ger("rei", kPlayAndGoOn);
    view_.rollbalance(oldtext, newtext);
  }
  if (m.balance < kGoal) {
    m.stakebooked = true;
  } else {
    view_.kursor();
    result = true;
    m.won = true;
    view_.show(Sight::won, true);
    view_.show(Sight::winner, true);
    amende();
    m.wincount = 0;
    snd_.ger("gew", kPlayAndGoOn);
    view_.effectdoes(EffectTick::winjump);
    view_.show(Sight::winstar, true);
    view_.settimer(GameTimer::effect, 125);
  }
  view_.kursor();
  return result;
}

int Rules::gewinn() {
  view_.sleep(150);
  if (m.closed) return 0;
  const Combination combo = classify(m.reelresult);
  std::int32_t prize = combo.prize;
  bool lost = false;
  for (int slot : combo.stars) lost = makestern(slot);
  if (lost) return 0;
  view_.pump();
  if (over()) return 0;
  if (prize != 0) zwischensumme(prize);
  if (over()) return 0;
  if (makesumme(prize)) return prize;
  if (over()) return 0;
  prize += gleiche();
  view_.pump();
  if (m.closed) return prize;
  if (m.balance >= kGoal) return prize;
  if (prize == 0) {
    view_.show(Sight::lost, true);
    snd_.ger("fail", kPlayAndGoOn);
  }
  if (prize > 0 && !m.gameover) {
    view_.show(Sight::smile, true);
    snd_.ger("ee", kPlayAndGoOn);
  }
  return prize;
}

int Rules::gleiche() {
  view_.sleep(100);
  if (over()) return 0;
  std::int32_t sum = 0;
  for (int k = 0; k < kReels; ++k) {
    if (m.fieldbet[k] != m.reelresult[k]) continue;
    makestern(k + 3);
    if (makestern(k)) return sum;
    sum += kSideBetPrize;
  }
  if (sum != 0) {
    zwischensumme(sum);
    makesumme(sum);
  }
  if (m.closed) return 0;
  return sum;
}

void Rules::zwischensumme(std::int32_t v) {
  view_.showsum(v);
  // The counter has passed the reading by more than 1,200 once it reads 1,201 more; the wait
  // wakes then, not at whatever timer or input comes next.
  const std::uint64_t shown = view_.now_ms();
  view_.wait_until_ms(shown + 1201);
}

bool Rules::makestern(int w) {
  if (over()) return true;
  snd_.ger("stern", kPlayAndGoOn);
  m.starsize = 66;
  view_.growstar(w);
  return over();
}

void Rules::startick() {
  m.starsize += 2;
  view_.sizestar(m.starsize);
  if (m.starsize >= 130 || over()) {
    view_.settimer(GameTimer::effect, 0);
    view_.show(Sight::star, false);
  }
}

}  // namespace trombix
