"""Scenarios of this group land with their window."""

CASES = []
