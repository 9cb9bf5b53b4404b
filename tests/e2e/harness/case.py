"""A scenario as a row of a table: a name, the function that plays it, and its parameters."""


class Case:
    def __init__(self, name, play, timeout=120, **params):
        """`timeout` is the hang guard of the whole scenario, in seconds; `params` go to
        `play(session, **params)`."""
        self.name = name
        self.play = play
        self.timeout = timeout
        self.params = params

    def __call__(self, session):
        self.play(session, **self.params)
