"""A scenario as a row of a table: a name, the function that plays it, and its parameters."""


class Case:
    def __init__(self, name, play, timeout=120, only_on=None, because=None, **params):
        """`timeout` is the hang guard of the whole scenario, in seconds; `only_on` names the one
        platform where the scenario can hold, `because` says why; `params` go to
        `play(session, **params)`."""
        self.name = name
        self.play = play
        self.timeout = timeout
        self.only_on = only_on
        self.because = because
        self.params = params

    def holds_on(self, platform):
        return self.only_on is None or self.only_on == platform.name

    def __call__(self, session):
        self.play(session, **self.params)
