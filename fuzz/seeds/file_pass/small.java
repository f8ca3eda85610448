/**
 * Returns x.
 * @param a the a
 */
public class A {
	int f(int a) { return a; }
}
