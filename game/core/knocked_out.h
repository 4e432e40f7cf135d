#pragma once
// Something on an animal that stops while the animal lies knocked out and starts again when it comes
// round (its calls, its panting): the animal finds these on its own object, whoever made them.

namespace game {

class KnockedOut {
public:
	virtual ~KnockedOut() = default;
	// The animal went down: fall quiet until it comes round.
	virtual void knockedOut() = 0;
	// The animal is up again: start afresh.
	virtual void cameRound() = 0;
};

} // namespace game
